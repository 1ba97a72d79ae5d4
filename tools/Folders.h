#pragma once

#include <string>

/// Makes the folder if it is missing; true when it exists afterwards.
bool makeFolder(const std::string& path);
