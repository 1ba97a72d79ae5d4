#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "display/ImageManager.h"
#include "support/GameTestSupport.h"
#include "walks/PictureOracle.h"

/// A data folder and a game, checked by the picture oracle, on a display of the given refresh rate.
class OracleTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        engine.reset();
        ImageManager::releaseInstance();
        folder.reset();
    }

    /// Makes the folder (with a saved game when save is not empty) and starts the game at tick 1000.
    bool startGame(double refreshRate, const std::string& save = std::string())
    {
        folder = std::make_unique<GameDataFolder>();
        if (!folder->missingData().empty()) {
            ADD_FAILURE() << folder->missingData();
            return false;
        }
        if (!save.empty()) {
            writeFile("SavedGame.txt", save);
        }
        engine = std::make_unique<OracleEngine>(refreshRate);
        engine->setTickForStart(1000);
        return engine->initialise("Parvox : Size 1024 x 768", 1024, 768, "Cornerstone Regular.ttf", 36) == 0;
    }

    std::unique_ptr<GameDataFolder> folder;
    std::unique_ptr<OracleEngine> engine;
};
