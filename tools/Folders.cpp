/*
 * Creates a single folder level and accepts one that already exists.
 */
#include "Folders.h"

#include <sys/stat.h>

bool makeFolder(const std::string& path)
{
    if (mkdir(path.c_str(), 0755) == 0)
        return true;
    struct stat info = {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}
