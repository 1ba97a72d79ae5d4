#pragma once

#include <filesystem>
#include <string>

/// The file system's path for a path the game holds, which is UTF-8 (a player's folder such as
/// C:\Users\Zoë\AppData\Roaming\Parvox\). A path made straight from the string would be read in Windows' own code
/// page there, and name another folder; on Linux the two are the same.
inline std::filesystem::path filePath(const std::string& utf8)
{
    return std::filesystem::u8path(utf8);
}
