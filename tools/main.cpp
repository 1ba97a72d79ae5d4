// Makes the game's pictures and sounds: parvox_datatool OUTPUT_FOLDER FONT_FILE
#include <cstdio>
#include <string>
#include <sys/stat.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include "Backgrounds.h"
#include "Banner.h"
#include "Sounds.h"
#include "Sprites.h"

namespace {

bool makeFolder(const std::string& path)
{
    if (mkdir(path.c_str(), 0755) == 0)
        return true;
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER FONT_FILE\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const std::string fontFile = argv[2];
    if (!makeFolder(folder) || !makeFolder(folder + "/images") || !makeFolder(folder + "/resources")) {
        std::fprintf(stderr, "Cannot make the folders under %s\n", folder.c_str());
        return 1;
    }
    if (SDL_Init(0) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "Cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    bool ok = makeSprites(folder);
    ok = makeBanner(folder, fontFile) && ok;
    ok = makeBackgrounds(folder) && ok;
    ok = makeSounds(folder) && ok;
    TTF_Quit();
    SDL_Quit();
    return ok ? 0 : 1;
}
