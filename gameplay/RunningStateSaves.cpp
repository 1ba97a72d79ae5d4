// Level play: saving the game in progress and rebuilding the field from a save.
#include "gameplay/RunningState.h"

#include <algorithm>
#include <iostream>

#include "game/ParvoxEngine.h"
#include "gameplay/Mine.h"
#include "gameplay/Missile.h"
#include "gameplay/SavedGame.h"
#include "gameplay/Ship.h"
#include "gameplay/Virus.h"

SavedGame RunningState::describeGame() const
{
    SavedGame saved;
    saved.levelIndex = levelIndex;
    saved.lives = lives;
    saved.score = score;
    saved.shipX = ship->getPosX();
    saved.shipY = ship->getPosY();
    saved.shipAngle = ship->getRotation();
    saved.velocityX = velocityX;
    saved.velocityY = velocityY;
    for (const Virus* virus : liveViruses) {
        saved.viruses.push_back({virus->getCurrentX(), virus->getCurrentY(), virus->getEndX(), virus->getEndY(),
                                 virus->getRemainingTime(), virus->getRotation(), virus->getSpinRate()});
    }
    for (const Missile* missile : liveMissiles) {
        saved.missiles.push_back({missile->getPosX(), missile->getPosY(), missile->getHeading()});
    }
    for (const Mine* mine : liveMines) {
        saved.mines.push_back({mine->getPosX(), mine->getPosY()});
    }
    return saved;
}

void RunningState::saveGame()
{
    std::string why;
    if (!describeGame().writeFile(savedGameFileName, why)) {
        std::cerr << "The game was not saved: " << why << std::endl;
    }
}

bool RunningState::loadGame(bool duringPlay)
{
    SavedGame saved;
    std::string why;
    // The whole file is read and checked before anything on the field changes.
    if (!saved.readFile(savedGameFileName, why)) {
        if (!why.empty()) {
            std::cerr << "The saved game in " << savedGameFileName << " was not loaded: " << why << std::endl;
        }
        return false;
    }
    emptyFieldForLoad(duringPlay);
    rebuildFrom(saved);
    return true;
}

void RunningState::emptyFieldForLoad(bool duringPlay)
{
    if (duringPlay) {
        clearObjects();
        return;
    }
    engine->clearObjectSlots(true);
    engine->emptyObjectSlots();
}

void RunningState::rebuildFrom(const SavedGame& saved)
{
    levelIndex = saved.levelIndex;
    lives = saved.lives;
    score = saved.score;
    engine->score = static_cast<std::uint32_t>(score);
    // The file does not say how many mines were left: a loaded level allows what its table
    // allows, less the mines already on the field.
    minesLeft = std::max(0, minesPerLevel[levelIndex] - static_cast<int>(saved.mines.size()));

    engine->backgroundSurface()->beginDrawing();
    paintStateBackground();
    engine->backgroundSurface()->endDrawing();

    placeShips(saved.shipX, saved.shipY);
    ship->setRotation(saved.shipAngle);
    thrustShip->setRotation(saved.shipAngle);
    ship->setVisible(true);
    thrustShip->setVisible(false);
    velocityX = saved.velocityX;
    velocityY = saved.velocityY;
    lastUpdateTime = engine->gameClock();
    thrustShownTime = 0;

    for (const SavedGame::VirusRecord& record : saved.viruses) {
        auto* virus = new Virus(entrySidePerLevel[levelIndex], this, engine, Virus::imageFileName, record.x,
                                record.y, record.endX, record.endY, record.spinRate, record.remainingTime, true, 0,
                                false, true, true);
        virus->setRotation(record.angle);
        liveViruses.push_back(virus);
        virus->addCollidable(ship.get());
        engine->addObject(virus);
    }
    for (const SavedGame::MissileRecord& record : saved.missiles) {
        auto* missile = new Missile(record.heading, this, engine, record.x, record.y, ship->getDrawWidth(),
                                    ship->getDrawHeight());
        addToEveryVirus(missile);
        liveMissiles.push_back(missile);
        engine->addObject(missile);
    }
    for (const SavedGame::MineRecord& record : saved.mines) {
        auto* mine = new Mine(this, engine, Mine::imageFileName, record.x, record.y, true, 0, false, true, true);
        addToEveryVirus(mine);
        liveMines.push_back(mine);
        engine->addObject(mine);
    }
    addShipsToEngine();
    engine->requestFullRedraw();
    engine->setNotifyObjectsOfKeys(false);
    engine->setNotifyObjectsOfMouse(true);
    engine->markObjectsChanged();
}
