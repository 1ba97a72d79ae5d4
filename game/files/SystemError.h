#pragma once

#include <string>

/// What the system said when a file could not be read or written (an errno value), in the game's language: the
/// C library's own text follows the desktop's locale, which need not be the language the game speaks.
std::string systemError(int error);
