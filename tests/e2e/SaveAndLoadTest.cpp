// Saving and loading through the real game: S during play, L later during play and L from the menu bring the
// field back; a damaged "SavedGame.txt" is refused and the game goes on as it was.
#include <memory>
#include <string>
#include <vector>

#include "Playthrough.h"
#include "engine/PixelSurface.h"
#include "game/files/FileReplacer.h"
#include "game/screens/LoseGameState.h"
#include "game/screens/StartupState.h"
#include "gameplay/Mine.h"
#include "gameplay/RunningState.h"
#include "gameplay/SavedGame.h"
#include "gameplay/Ship.h"
#include "gameplay/Virus.h"

namespace {

// Compares the running game with a SavedGame in expectFieldOf and takes snapshots of it with
// currentField, so each test can ask whether a load replaced the field or left it alone. Both
// helpers read level play directly from engine->runningState(), whichever state is current, so the
// steps check currentState() themselves where that matters.
class SaveAndLoadTest : public PlaythroughTest
{
protected:
    /// The field of level play is the one the save describes. Runs one update after the load, so the viruses
    /// are checked by the crossing they were given, not by where they have moved since.
    void expectFieldOf(const SavedGame& saved)
    {
        const RunningState& running = *engine->runningState();
        EXPECT_EQ(running.getLevelIndex(), saved.levelIndex);
        EXPECT_EQ(running.getLives(), saved.lives);
        EXPECT_EQ(running.getScore(), saved.score);
        EXPECT_EQ(running.getShip()->getPosX(), saved.shipX);
        EXPECT_EQ(running.getShip()->getPosY(), saved.shipY);
        // The sizes must match before the loop indexes both lists with the same i. A failed ASSERT
        // returns from this helper only, so the calling step still runs on.
        ASSERT_EQ(running.getLiveViruses().size(), saved.viruses.size());
        for (std::size_t i = 0; i < saved.viruses.size(); ++i) {
            SCOPED_TRACE("virus " + std::to_string(i));
            const Virus& virus = *running.getLiveViruses()[i];
            EXPECT_EQ(virus.getStartX(), saved.viruses[i].x);
            EXPECT_EQ(virus.getStartY(), saved.viruses[i].y);
            EXPECT_EQ(virus.getEndX(), saved.viruses[i].endX);
            EXPECT_EQ(virus.getEndY(), saved.viruses[i].endY);
        }
        // Same guard as for the viruses: the mines are paired by index, so their order in the save
        // counts too.
        ASSERT_EQ(running.getLiveMines().size(), saved.mines.size());
        for (std::size_t i = 0; i < saved.mines.size(); ++i) {
            EXPECT_EQ(running.getLiveMines()[i]->getPosX(), saved.mines[i].x);
            EXPECT_EQ(running.getLiveMines()[i]->getPosY(), saved.mines[i].y);
        }
        // Missiles are compared by number alone; unlike the viruses and mines, their positions are
        // not looked at.
        EXPECT_EQ(running.getLiveMissiles().size(), saved.missiles.size());
        // The mine on the field is the one level 1 allows.
        expectHud(saved.lives, 0, saved.levelIndex + 1, saved.score);
    }

    /// What the field was, to tell whether a refused load left it alone.
    struct Field
    {
        // Kept as addresses to compare, never dereferenced, so a snapshot stays usable even when a
        // virus it names has gone.
        std::vector<const Virus*> viruses;
        // Horizontal positions in the same order as viruses, so two snapshots can show whether
        // anything has moved.
        std::vector<int> virusX;
        int lives = 0;
        int score = 0;
        int minesLeft = 0;
        // Game time of the snapshot; the second test lets 300 pass from here before it looks for
        // movement.
        int clock = 0;
    };
    Field currentField() const
    {
        const RunningState& running = *engine->runningState();
        // The two lists start empty and are filled together by the loop, which keeps virusX[i] the
        // position of viruses[i].
        Field field{{}, {}, running.getLives(), running.getScore(), running.getMinesLeft(), engine->gameClock()};
        for (const Virus* virus : running.getLiveViruses()) {
            field.viruses.push_back(virus);
            field.virusX.push_back(virus->getCurrentX());
        }
        return field;
    }
};

// A condition for steps that need no waiting beyond their place in the script.
auto always = [] { return true; };

TEST_F(SaveAndLoadTest, ASaveComesBackByLDuringPlayAndFromTheMenu)
{
    // The steps capture these pointers by value, so the step that fills the save and the later
    // ones that compare with it all work on one object.
    auto saved = std::make_shared<SavedGame>();
    auto savedAt = std::make_shared<int>(0);
    startGame();
    addNewGameToFirstLevel();
    engine->then("M lays a mine", shown(engine->runningState()), [] { tapKey('m'); });
    // Waiting for the mine to be in play makes sure the save holds one; the next step requires
    // exactly one mine record.
    engine->then(
        "S saves the field", [this] { return engine->runningState()->getLiveMines().size() == 1; },
        [] { tapKey('s'); });
    // The save is written off the main loop; the notice says when it is done.
    engine->then(
        "the save is on disk", [this] { return engine->runningState()->getNotice().text() == "Game saved"; },
        [this, saved, savedAt] {
            FileFailure failure;
            // Reading the file back here, without going through L, gives the later steps a
            // reference that does not depend on the load they are testing.
            ASSERT_TRUE(saved->readFile("SavedGame.txt", failure)) << failure.details;
            const RunningState& running = *engine->runningState();
            EXPECT_EQ(saved->levelIndex, 0);
            EXPECT_EQ(saved->lives, running.getLives());
            EXPECT_EQ(saved->shipX, running.getShip()->getPosX());
            EXPECT_EQ(saved->viruses.size(), running.getLiveViruses().size());
            ASSERT_EQ(saved->mines.size(), 1u);
            EXPECT_EQ(saved->mines[0].x, running.getLiveMines()[0]->getPosX());
            *savedAt = engine->gameClock();
            // Play on: thrust away and drag the mine elsewhere.
            pushKey(true, SDLK_UP);
            const Mine& mine = *running.getLiveMines()[0];
            // The mine is gripped 5 pixels inside its top left corner and released at 205 and 105,
            // so it travels 200 to the right and 100 down. The later check expects exactly saved x
            // + 200.
            pushButton(true, mine.getDrawLeft() + 5, mine.getDrawTop() + 5);
            pushMotion(mine.getDrawLeft() + 205, mine.getDrawTop() + 105, true);
            pushButton(false, mine.getDrawLeft() + 205, mine.getDrawTop() + 105);
        });
    // Ship and mine must both differ from the save before L is pressed, or a load that did nothing
    // would pass. UP stays held for these 300 units of game time and is released in this step.
    engine->then(
        "the field has moved on", [this, savedAt] { return engine->gameClock() - *savedAt >= 300; },
        [this, saved] {
            pushKey(false, SDLK_UP);
            const RunningState& running = *engine->runningState();
            EXPECT_NE(running.getShip()->getPosY(), saved->shipY);
            // Guards the index 0 on the next line.
            ASSERT_FALSE(running.getLiveMines().empty());
            EXPECT_EQ(running.getLiveMines()[0]->getPosX(), saved->mines[0].x + 200);
        });
    engine->then("L during play", always, [] { tapKey('l'); });
    // The window is read once it shows the loaded field: pictures follow the display's refreshes.
    engine->then("the saved field is back", shown(engine->runningState()), [this, saved] {
        EXPECT_EQ(engine->currentState(), engine->runningState());
        expectFieldOf(*saved);
        tapKey('q');
    });
    // Q leads through the lose screen to the menu, so the second load has to start a game from the
    // file and not merely rewind one that is being played.
    addLoseScreenBackToMenu(0);
    engine->then("L on the menu", shown(engine->startupState()), [] { tapKey('l'); });
    engine->then("the saved game is played", shown(engine->runningState()), [this, saved] {
        ASSERT_EQ(engine->currentState(), engine->runningState());
        expectFieldOf(*saved);
        // Straight into play, on the saved level's picture.
        for (const auto& point : {std::pair{5, 700}, {1000, 400}}) {
            // The mask drops the top byte of the pixel and leaves the 24 colour bits that
            // pictureColour is compared on.
            EXPECT_EQ(static_cast<int>(engine->backgroundSurface()->getPixel(point.first, point.second) & 0xFFFFFFu),
                      pictureColour(levelPicture(saved->levelIndex), point.first, point.second));
        }
    });
    // The calls above only line up conditions and actions; the script is played here, while the
    // locals of the test are still alive.
    runScript();
}

TEST_F(SaveAndLoadTest, ADamagedSaveIsRefusedAndTheGameGoesOn)
{
    // One kind of broken file: what names the steps and traces, text is the whole content written
    // to disk.
    struct Damage
    {
        const char* what;
        const char* text;
    };
    // In these texts the ninth number announces the viruses and the eleventh the mines. The second
    // case announces 2 viruses but gives the seven numbers of one; the last announces 2 mines but
    // gives three of the four coordinates.
    const Damage damages[] = {
        {"an empty file", ""},
        {"a virus record missing", "0 5 0 470 340 0 0 0 2 0 0 100 200 1124 50 3000 1.5 0.01 \n"},
        {"a word among the numbers", "0 5 zero 470 340 0 0 0 0 0 0 \n"},
        {"a level the game does not have", "7 5 0 470 340 0 0 0 0 0 0 \n"},
        {"a mine record cut short", "0 5 0 470 340 0 0 0 0 0 2 300 400 310 \n"},
    };
    // One snapshot serves all cases: each L step overwrites it just before its key press, and the
    // two steps that follow compare with it before the next case begins.
    auto before = std::make_shared<Field>();
    startGame();
    addNewGameToFirstLevel();
    for (const Damage& damage : damages) {
        const std::string what = damage.what;
        // damage and what are copied into the steps because the loop variables are gone by the
        // time the script runs.
        engine->then("L with " + what, shown(engine->runningState()), [this, before, damage] {
            writeFile("SavedGame.txt", damage.text);
            *before = currentField();
            tapKey('l');
        });
        engine->then("the refusal of " + what, always, [this, before, what] {
            SCOPED_TRACE(what);
            EXPECT_EQ(engine->currentState(), engine->runningState());
            const Field after = currentField();
            // Comparing addresses is stricter than comparing values: the very same virus objects
            // must still be in play, not equal ones built again.
            EXPECT_EQ(after.viruses, before->viruses);
            EXPECT_EQ(after.lives, before->lives);
            EXPECT_EQ(after.score, before->score);
            EXPECT_EQ(after.minesLeft, before->minesLeft);
            expectHud(before->lives, before->minesLeft, 1, before->score);
        });
        engine->then(
            "play going on after " + what, [this, before] { return engine->gameClock() - before->clock >= 300; },
            [this, before, what] {
                SCOPED_TRACE(what);
                const Field after = currentField();
                EXPECT_EQ(after.viruses, before->viruses);
                // The lists differ as soon as one virus has another x, so a single moving virus is
                // enough.
                EXPECT_NE(after.virusX, before->virusX) << "the viruses stood still";
            });
    }
    engine->then("Q ends the game", shown(engine->runningState()), [] { tapKey('q'); });
    addLoseScreenBackToMenu(0);
    engine->then("L on the menu with a damaged save", shown(engine->startupState()), [] {
        // Two viruses are announced and no record follows, so this load must be refused as well,
        // now with no game in progress.
        writeFile("SavedGame.txt", "0 5 0 470 340 0 0 0 2 0 0 \n");
        tapKey('l');
    });
    engine->then("the menu stays", always, [this] {
        EXPECT_EQ(engine->currentState(), engine->startupState());
        EXPECT_EQ(engine->getObjectCount(), 7);
        // A load that gave up half way could leave viruses behind in level play although the menu
        // is still shown.
        EXPECT_TRUE(engine->runningState()->getLiveViruses().empty());
        EXPECT_TRUE(textShown(520, 515, "Load Saved Game", white));
    });
    runScript();
}

} // namespace
