#pragma once

class Virus;

/// What a virus reports to level play.
class VirusCallbacks
{
public:
    virtual ~VirusCallbacks() = default;

    /// The virus struck something and is destroyed; called from inside its advance.
    virtual void virusDestroyed(Virus* virus) = 0;
};
