// Level play: saving the game in progress and rebuilding the field from a save.
#include "gameplay/RunningState.h"

#include <algorithm>
#include <iostream>

#include "display/ImageManager.h"
#include "game/ParvoxEngine.h"
#include "game/files/FileReplacer.h"
#include "game/text/Translation.h"
#include "gameplay/Mine.h"
#include "gameplay/Missile.h"
#include "gameplay/SavedGame.h"
#include "gameplay/Ship.h"
#include "gameplay/Virus.h"

namespace {

constexpr int savedColour = 0x66ff66;
constexpr int notSavedColour = 0xff6666;
constexpr int savingColour = 0xccccff;

/// Brings a game into what the field can show. The mine picture is looked at only when the game has mines;
/// it is returned so that a load can hold it while it makes the mines, which then share one decoded copy.
std::shared_ptr<RawImageData> bringIntoField(SavedGame& game, const ParvoxEngine& engine)
{
    SavedGame::Bounds bounds;
    bounds.windowWidth = engine.windowWidth();
    bounds.windowHeight = engine.windowHeight();
    std::shared_ptr<RawImageData> minePicture;
    if (!game.mines.empty()) {
        minePicture = ImageManager::getInstance()->getImagePtrbyURL(Mine::imageFileName, true, false);
    }
    if (minePicture) {
        bounds.mineWidth = minePicture->getWidth();
        bounds.mineHeight = minePicture->getHeight();
    }
    game.bringIntoRange(bounds);
    return minePicture;
}

/// A saved game's text without its line break.
std::string oneLine(const SavedGame& game)
{
    std::string text = game.format();
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

} // namespace

std::string RunningState::describeForReplay() const
{
    return oneLine(describeGame());
}

bool RunningState::loadFromReplay(const std::string& text)
{
    SavedGame saved;
    std::string why;
    if (!saved.parse(text + " \n", why)) {
        return false;
    }
    takeLoadedGame(saved, true);
    return true;
}

void RunningState::takeLoadedGame(SavedGame& saved, bool duringPlay)
{
    // Held while the mines are made, which then share one decoded picture.
    const auto minePicture = bringIntoField(saved, *engine);
    loadedText = oneLine(saved);
    notice.clear();
    emptyFieldForLoad(duringPlay);
    rebuildFrom(saved);
}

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
    // A save holds the game as a load will bring it back (a mine dragged off the window at its edge), so
    // that loading it and saving again gives the same file.
    bringIntoField(saved, *engine);
    return saved;
}

void RunningState::saveGame()
{
    // The game as it is now; a slow disk then delays only the notice, never the game.
    const FileReplacer& replacer = engine->fileReplacer();
    const bool started =
        saveWriter.start([game = describeGame(), &replacer, fileName = engine->playerFile(savedGameFileName)](
                             FileFailure& failure) { return game.writeFile(fileName, replacer, failure); });
    if (started) {
        notice.showUntilCleared(tr("Saving game"), savingColour);
    }
}

void RunningState::reportFinishedSave()
{
    bool written = false;
    FileFailure failure;
    if (!saveWriter.takeOutcome(written, failure)) {
        return;
    }
    const int now = engine->gameClock();
    if (!written) {
        std::cerr << fillIn(tr("The game was not saved: {why}"), {{"why", failure.details}}) << std::endl;
        notice.showFor(fillIn(tr("Game not saved: {why}"), {{"why", failure.reason}}), notSavedColour, now);
        return;
    }
    notice.showFor(tr("Game saved"), savedColour, now);
}

bool RunningState::loadGame(bool duringPlay)
{
    SavedGame saved;
    FileFailure failure;
    loadRefusal.clear();
    reportFinishedSave();
    if (isSaving()) {
        // Read now, the file would still be the save before.
        std::cerr << fillIn(tr("The saved game in {file} was not loaded: a save is still being written"),
                            {{"file", engine->playerFile(savedGameFileName)}})
                  << std::endl;
        loadRefusal = tr("still saving");
        if (duringPlay) {
            notice.showFor(fillIn(tr("Saved game not loaded: {why}"), {{"why", loadRefusal}}), notSavedColour,
                           engine->gameClock());
        }
        return false;
    }
    // The whole file is read and checked before anything on the field changes.
    const std::string fileName = engine->playerFile(savedGameFileName);
    if (!saved.readFile(fileName, failure)) {
        if (!failure.reason.empty()) {
            std::cerr << fillIn(tr("The saved game in {file} was not loaded: {why}"),
                                {{"file", fileName}, {"why", failure.details}})
                      << std::endl;
            loadRefusal = failure.reason;
            if (duringPlay) {
                notice.showFor(fillIn(tr("Saved game not loaded: {why}"), {{"why", loadRefusal}}), notSavedColour,
                               engine->gameClock());
            }
        }
        return false;
    }
    takeLoadedGame(saved, duringPlay);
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

    // The whole level is asked for before its picture is painted: the screen before may still wait for an area
    // redraw (the menu's logos, the ships of play), and the clip filter would keep the painting inside that area.
    engine->requestFullRedraw();
    engine->backgroundSurface()->beginDrawing();
    paintStateBackground();
    engine->backgroundSurface()->endDrawing();

    placeShips(saved.shipX, saved.shipY);
    ship->setRotation(saved.shipAngle);
    thrustShip->setRotation(saved.shipAngle);
    ship->setVisible(true);
    thrustShip->setVisible(false);
    settleShips();
    velocityX = saved.velocityX;
    velocityY = saved.velocityY;
    lastUpdateTime = engine->gameClock();
    thrustShownTime = 0;
    // Nothing of the game before the load decides what comes after it.
    lastThrustTime = 0;
    lastFireTime = 0;

    for (const SavedGame::VirusRecord& record : saved.viruses) {
        auto* virus =
            new Virus(entrySidePerLevel[levelIndex], this, engine, Virus::imageFileName, record.x, record.y,
                      record.endX, record.endY, record.spinRate, record.remainingTime, true, 0, false, true, true);
        virus->setRotation(record.angle);
        virus->useRandom(&engine->gameRandom());
        liveViruses.push_back(virus);
        virus->addCollidable(ship.get());
        engine->addObject(virus);
    }
    for (const SavedGame::MissileRecord& record : saved.missiles) {
        auto* missile =
            new Missile(record.heading, this, engine, record.x, record.y, ship->getDrawWidth(), ship->getDrawHeight());
        // A missile about to leave stays where it was saved, as it flies from there.
        missile->setPosition(record.x, record.y);
        addToEveryVirus(missile);
        liveMissiles.push_back(missile);
        engine->addObject(missile);
    }
    for (const SavedGame::MineRecord& record : saved.mines) {
        auto* mine = new Mine(this, engine, Mine::imageFileName, record.x, record.y, true, 0, false, true, true);
        // Exactly where it was saved: the constructor pulled it inside the window with a provisional box.
        mine->setPosition(record.x, record.y);
        addToEveryVirus(mine);
        liveMines.push_back(mine);
        engine->addObject(mine);
    }
    addShipsToEngine();
    engine->setNotifyObjectsOfKeys(false);
    engine->setNotifyObjectsOfMouse(true);
    engine->markObjectsChanged();
}
