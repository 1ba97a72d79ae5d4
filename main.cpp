#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <SDL.h>

#include "engine/BaseEngine.h"

namespace
{
constexpr int gameWindowWidth = 1024;
constexpr int gameWindowHeight = 768;
constexpr const char* captionText = "Parvox";
constexpr const char* defaultFontFile = "Cornerstone Regular.ttf";
constexpr int defaultFontPointSize = 36;
} // namespace

int main(int, char**)
{
    std::srand(static_cast<unsigned int>(std::time(nullptr)));

    char caption[128];
    std::snprintf(caption, sizeof caption, "%s : Size %d x %d", captionText, gameWindowWidth, gameWindowHeight);

    int result = 0;
    {
        BaseEngine engine;
        result = engine.initialise(caption, gameWindowWidth, gameWindowHeight, defaultFontFile, defaultFontPointSize);
        if (result == 0)
            result = engine.runMainLoop();
    }
    return result;
}
