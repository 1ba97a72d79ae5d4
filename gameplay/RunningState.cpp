/*
 * Runs a level: it sets out the viruses and the ships, answers the keys, draws the lives, mines,
 * level and score, and decides when play is over. startLevel() must come before populateScreen(),
 * which reads the level index it sets. postUpdate() looks for a lost game or a cleared level, and
 * both ways out delete the mines, missiles and viruses, stop the sounds and empty the engine's
 * list before the screen changes. The score travels between levels in the engine, while the lives
 * are kept here and set afresh at the first level.
 */
#include "gameplay/RunningState.h"

#include <algorithm>

#include <SDL_ttf.h>

#include "display/ImageManager.h"
#include "engine/FontCache.h"
#include "game/ParvoxEngine.h"
#include "gameplay/Mine.h"
#include "gameplay/Missile.h"
#include "gameplay/Ship.h"
#include "gameplay/Virus.h"

namespace {

constexpr const char* shipImage = "images/ship2.png";
constexpr const char* thrustShipImage = "images/ship2thrust.png";
constexpr const char* missileSoundFile = "resources/missile.wav";
constexpr const char* popSoundFile = "resources/pop.wav";
constexpr const char* explosionSoundFile = "resources/ExplosionShip.wav";
constexpr const char* mineDropSoundFile = "resources/MineDrop.wav";

constexpr int keyLoad = 'l';
constexpr int keyMine = 'm';
constexpr int keyNextLevel = 'n';
constexpr int keyPause = 'p';
constexpr int keyQuit = 'q';
constexpr int keySave = 's';

// Heads-up display: a label row and a value row, one column per value.
constexpr int hudLabelY = 25;
constexpr int hudValueY = 75;
constexpr int hudLivesX = 150;
constexpr int hudMinesX = 350;
constexpr int hudLevelX = 550;
constexpr int hudScoreX = 750;
// In the order of hudValueTexts(), because drawing and redrawing walk both arrays with one index.
constexpr int hudValueXs[] = {hudLivesX, hudMinesX, hudLevelX, hudScoreX};
constexpr int hudLabelColour = 0xfff200;
constexpr int hudValueColour = 0xffffff;
// The answer to S or L, centred below the values.
constexpr int hudNoticeY = 125;

} // namespace

std::string RunningState::backgroundFileName(int levelIndex)
{
    return "images/level" + std::to_string(levelIndex + 1) + "background.png";
}

// Both ship pictures are made at the same start position, but only the first is visible; the
// thrust picture begins hidden.
RunningState::RunningState(ParvoxEngine* engine)
    : EngineState(engine),
      ship(std::make_unique<Ship>(this, engine, shipImage, shipStartX, shipStartY, true, 0, false, true, true)),
      thrustShip(
          std::make_unique<Ship>(this, engine, thrustShipImage, shipStartX, shipStartY, true, 0, false, true, false))
{
    missileSound.load(engine->soundMixer(), missileSoundFile, SoundKind::effect);
    popSound.load(engine->soundMixer(), popSoundFile, SoundKind::effect);
    explosionSound.load(engine->soundMixer(), explosionSoundFile, SoundKind::effect);
    mineDropSound.load(engine->soundMixer(), mineDropSoundFile, SoundKind::effect);
}

RunningState::~RunningState()
{
    // The live viruses hold the ship as a collidable, so they are dealt with while it still
    // exists; the unique_ptr members free both ships only after this body has run.
    deleteDeadObjects();
    deleteLiveObjects();
    // Only our own objects leave the engine's list here: when the program ends on another screen,
    // that screen's objects are still the engine's to delete.
    removeShipsFromEngine();
    mineDropSound.release();
    explosionSound.release();
    popSound.release();
    missileSound.release();
    levelBackground = ImageRef();
}

void RunningState::startLevel(int level)
{
    resetShip();
    // Keeps the lookups by level in range: -1 becomes 0, and a number too high becomes the last
    // level.
    levelIndex = std::clamp(level, 0, levelCount - 1);
    // Capped while still unsigned, so that a very large engine score cannot turn negative in the
    // cast to int.
    score = static_cast<int>(std::min<std::uint32_t>(engine->score, highestScore));
    velocityX = 0.0;
    velocityY = 0.0;
    lastUpdateTime = engine->gameClock();
    thrustShownTime = 0;
    lastThrustTime = 0;
    lastFireTime = 0;
    // Stays zero until populateScreen() hands out the level's mines, so keyDown() would lay none
    // before then.
    minesLeft = 0;
}

int RunningState::populateScreen()
{
    // A later level goes on with the lives left from the one before.
    if (levelIndex == 0) {
        lives = livesAtStart;
    }
    spawnViruses(virusesPerLevel[levelIndex]);
    minesLeft = minesPerLevel[levelIndex];
    addShipsToEngine();
    engine->setNotifyObjectsOfKeys(false);
    engine->setNotifyObjectsOfMouse(true);
    return 0;
}

void RunningState::paintStateBackground()
{
    levelBackground = ImageManager::getInstance()->getImageRefbyURL(backgroundFileName(levelIndex), true, true);
    levelBackground.drawImageArea(engine->backgroundSurface(), 0, 0, 0, 0, levelBackground.getWidth(),
                                  levelBackground.getHeight());
}

void RunningState::focusLost()
{
    engine->pauseGame();
}

void RunningState::keyDown(int keyCode)
{
    switch (keyCode) {
    case keyLoad:
        loadGame(true);
        break;
    case keyMine:
        if (minesLeft > 0) {
            layMine();
        }
        break;
    case keyNextLevel:
        endLevel();
        break;
    case keyPause:
        engine->pauseGame();
        break;
    case keyQuit:
        endGame();
        break;
    case keySave:
        saveGame();
        break;
    default:
        break;
    }
}

void RunningState::drawHudText(int x, int y, const char* text, int colour)
{
    engine->foregroundSurface()->drawTextString(x, y, text, colour, nullptr);
}

std::array<std::string, 4> RunningState::hudValueTexts() const
{
    return {std::to_string(lives), std::to_string(minesLeft), std::to_string(levelIndex + 1), std::to_string(score)};
}

void RunningState::drawOverlayText()
{
    drawHudText(hudLivesX, hudLabelY, tr("Lives"), hudLabelColour);
    drawHudText(hudMinesX, hudLabelY, tr("Mines"), hudLabelColour);
    drawHudText(hudLevelX, hudLabelY, tr("Level"), hudLabelColour);
    drawHudText(hudScoreX, hudLabelY, tr("Score"), hudLabelColour);
    // Remembered as drawn, so that requestHudChanges() can tell which values have changed since.
    hudValuesShown = hudValueTexts();
    for (std::size_t i = 0; i < hudValuesShown.size(); ++i) {
        drawHudText(hudValueXs[i], hudValueY, hudValuesShown[i].c_str(), hudValueColour);
    }
    const int now = engine->gameClock();
    notice.draw(engine, hudNoticeY, now);
    // A notice that has run out is remembered as an empty string, so it is not taken for one still
    // on screen.
    noticeShown = notice.isShown(now) ? notice.text() : std::string();
    noticeColourShown = notice.colour();
}

void RunningState::requestHudChanges()
{
    const FontEntry* font = engine->defaultFont();
    if (font == nullptr || font->getTTFFont() == nullptr) {
        return;
    }
    TTF_Font* ttf = font->getTTFFont();
    const int lineHeight = TTF_FontHeight(ttf);
    const std::array<std::string, 4> values = hudValueTexts();
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i] == hudValuesShown[i]) {
            continue;
        }
        // Wide enough for the old text and the new one.
        int oldWidth = 0;
        int newWidth = 0;
        int height = 0;
        TTF_SizeUTF8(ttf, hudValuesShown[i].c_str(), &oldWidth, &height);
        TTF_SizeUTF8(ttf, values[i].c_str(), &newWidth, &height);
        // Going from 10 to 9 must still cover the old 10, or its second digit would stay on
        // screen.
        engine->requestAreaRedraw(hudValueXs[i], hudValueY, std::max(oldWidth, newWidth), lineHeight);
    }
    const int now = engine->gameClock();
    const std::string noticeNow = notice.isShown(now) ? notice.text() : std::string();
    // A notice that has just run out differs from the text shown, so its row is redrawn too; the
    // colour matters only while there is a text.
    if (noticeNow != noticeShown || (!noticeNow.empty() && notice.colour() != noticeColourShown)) {
        // The line is centred, so the whole row.
        engine->requestAreaRedraw(0, hudNoticeY, engine->windowWidth(), lineHeight);
    }
}

void RunningState::postUpdate()
{
    reportFinishedSave();
    // Lives first: losing the last life and the last virus in one tick is a lost game.
    if (lives == 0) {
        endGame();
    } else if (liveViruses.empty()) {
        endLevel();
    } else {
        requestHudChanges();
    }
}

void RunningState::endLevel()
{
    clearObjects();
    stopAllSounds();
    // startLevel() reads this back for the next level, so it is stored before the change of
    // screen.
    engine->score = static_cast<std::uint32_t>(score);
    engine->goToZoomIn(levelIndex);
}

void RunningState::endGame()
{
    clearObjects();
    stopAllSounds();
    engine->goToLoseGame();
}

void RunningState::stopAllSounds()
{
    missileSound.stop();
    popSound.stop();
    explosionSound.stop();
    mineDropSound.stop();
}

void RunningState::clearObjects()
{
    deleteDeadObjects();
    deleteLiveObjects();
    // The ships leave with everything else; they stay ours.
    engine->clearObjectSlots(false);
    engine->emptyObjectSlots();
}

// Only frees the objects: unlike deleteLiveObjects(), it takes nothing off the engine's list or
// out of the viruses, so whatever is put in these lists must have left both already.
void RunningState::deleteDeadObjects()
{
    for (Mine* mine : deadMines) {
        delete mine;
    }
    deadMines.clear();
    for (Missile* missile : deadMissiles) {
        delete missile;
    }
    deadMissiles.clear();
    for (Virus* virus : deadViruses) {
        delete virus;
    }
    deadViruses.clear();
}

// The viruses go last so that removeFromEveryVirus() still has them to work on and none keeps a
// pointer to a deleted missile or mine. Each object also leaves the engine's list before it is
// deleted, since that list holds plain pointers to objects owned here.
void RunningState::deleteLiveObjects()
{
    for (Missile* missile : liveMissiles) {
        removeFromEveryVirus(missile);
        engine->removeObject(missile);
        delete missile;
    }
    liveMissiles.clear();
    for (Mine* mine : liveMines) {
        removeFromEveryVirus(mine);
        engine->removeObject(mine);
        delete mine;
    }
    liveMines.clear();
    for (Virus* virus : liveViruses) {
        virus->removeCollidable(ship.get());
        engine->removeObject(virus);
        delete virus;
    }
    liveViruses.clear();
}

// Both ships are listed from the start, the hidden one too, and so both must be taken off again.
void RunningState::addShipsToEngine()
{
    engine->addObject(ship.get());
    engine->addObject(thrustShip.get());
}

void RunningState::removeShipsFromEngine()
{
    engine->removeObject(ship.get());
    engine->removeObject(thrustShip.get());
}
