// Makes the game's pictures and sounds: parvox_datatool OUTPUT_FOLDER FONT_FILE
// and its desktop icons: parvox_datatool --icons OUTPUT_FOLDER FILE_NAME
#include <cstdio>
#include <string>

#include <SDL.h>
#include <SDL_ttf.h>

#include "Backgrounds.h"
#include "Banner.h"
#include "Folders.h"
#include "Sounds.h"
#include "Sprites.h"

int main(int argc, char** argv)
{
    // The icon mode returns before SDL starts, and makes no icons when the folder cannot be made.
    if (argc == 4 && std::string(argv[1]) == "--icons")
        return makeFolder(argv[2]) && makeIcons(argv[2], argv[3]) ? 0 : 1;
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER FONT_FILE\n       %s --icons OUTPUT_FOLDER FILE_NAME\n", argv[0],
                     argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const std::string fontFile = argv[2];
    // The parent folder comes first because the other two lie inside it.
    if (!makeFolder(folder) || !makeFolder(folder + "/images") || !makeFolder(folder + "/resources")) {
        std::fprintf(stderr, "Cannot make the folders under %s\n", folder.c_str());
        return 1;
    }
    // No SDL subsystem is requested; the font library must be running before makeBanner is given
    // the font file.
    if (SDL_Init(0) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "Cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    bool ok = makeSprites(folder);
    // The call stands left of && so that it runs even after an earlier failure, which ok still
    // remembers.
    ok = makeBanner(folder, fontFile) && ok;
    ok = makeBackgrounds(folder) && ok;
    ok = makeSounds(folder) && ok;
    TTF_Quit();
    SDL_Quit();
    return ok ? 0 : 1;
}
