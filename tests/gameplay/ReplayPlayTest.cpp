// Every game is recorded from its inputs and seed; played back, the replay gives the same game step for step,
// whatever the refresh rate, the pauses or the saves on the way, and a changed replay is caught.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/PixelSurface.h"
#include "game/replay/Replay.h"
#include "game/screens/EngineState.h"
#include "gameplay/GameplayTestSupport.h"
#include "gameplay/Mine.h"
#include "gameplay/RunningState.h"
#include "support/SdlEvents.h"

namespace {

/// The game's checksum after each play step, by step.
using Trail = std::map<std::uint32_t, std::uint32_t>;

/// How a run spaces the iterations of the main loop, in ms: a display's refresh period, or an uneven machine.
struct Pace
{
    const char* name;
    std::vector<int> gaps;
};

const Pace at60Hz{"60Hz", {16, 17, 17}};
const Pace at100Hz{"100Hz", {10}};
const Pace at144Hz{"144Hz", {7, 7, 7, 6}};
const Pace uneven{"Uneven", {3, 25, 10, 1, 14, 40, 9}};

constexpr int playKeys[] = {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, ' '};

/// Where two trails part: the first step missing from one or with another checksum; empty when they are the same.
std::string parting(const Trail& one, const Trail& other)
{
    for (const auto& [step, sum] : one) {
        const auto found = other.find(step);
        if (found == other.end() || found->second != sum) {
            return "step " + std::to_string(step);
        }
    }
    return one.size() == other.size() ? std::string() : "the other goes on past step " + std::to_string(one.size());
}

Replay readReplay(const std::string& fileName)
{
    Replay replay;
    FileFailure failure;
    EXPECT_TRUE(replay.readFile(fileName, failure)) << failure.details;
    return replay;
}

} // namespace

class ReplayPlayTest : public RunningStateTest
{
protected:
    bool isCurrent(const void* state) const { return engine->currentState() == state; }
    bool inPlay() const { return isCurrent(engine->runningState()); }

    /// One iteration at the next tick of the pace; the checksum is kept when it made a play step.
    void step(const Pace& pace, Trail& trail)
    {
        lastTick += pace.gaps[gapIndex++ % pace.gaps.size()];
        const std::uint32_t before = engine->replaySession().steps();
        const int level = running().getLevelIndex();
        iterateAt(lastTick);
        // A step that ends a level is left out: played back, the next level starts at once, in play, where the
        // live game zooms first.
        if (inPlay() && engine->replaySession().steps() != before && running().getLevelIndex() == level) {
            trail[engine->replaySession().steps()] = running().checksum();
        }
    }

    /// Plays level 1 on from the menu with inputs drawn from seed for about steps play steps, or until the game
    /// leaves level play, then gives up when still playing. Returns the trail of the live game.
    Trail playAtRandom(unsigned seed, std::uint32_t steps, const Pace& pace, bool pauses = true)
    {
        engine->setSeedSource([seed] { return seed * 2654435761u; });
        startFromMenu();
        std::mt19937 draws(seed);
        Trail trail;
        bool held[4] = {};
        while (engine->replaySession().steps() < steps && inPlay()) {
            const unsigned roll = draws() % 100;
            if (roll < 20) {
                const unsigned which = draws() % 4;
                held[which] = !held[which];
                held[which] ? holdKey(playKeys[which]) : releaseKey(playKeys[which]);
            } else if (roll < 22) {
                pressKey('m');
            } else if (roll < 24 && !running().getLiveMines().empty()) {
                dragFirstMine(static_cast<int>(draws() % 900), static_cast<int>(draws() % 700));
            } else if (roll < 25 && pauses) {
                pressKey('p');
                for (int i = 0; i < 5; ++i) {
                    step(pace, trail);
                }
                pressKey('p');
            }
            step(pace, trail);
            // A level cleared: on through the zooms and the next introduction.
            while (!inPlay() && engine->replaySession().isRecording()) {
                if (isCurrent(engine->levelInstructionsState())) {
                    pressKey(keyEnter);
                } else {
                    step(pace, trail);
                }
            }
        }
        for (const int key : playKeys) {
            releaseKey(key);
        }
        if (inPlay()) {
            pressKey('q');
        }
        return trail;
    }

    /// From the menu to level 1's play: ENTER, the first zoom, ENTER on the introduction.
    void startFromMenu()
    {
        ASSERT_TRUE(isCurrent(engine->startupState()));
        pressKey(keyEnter);
        for (int i = 0; i < 200 && !isCurrent(engine->levelInstructionsState()); ++i) {
            iterateAt(lastTick += 50);
        }
        ASSERT_TRUE(isCurrent(engine->levelInstructionsState()));
        pressKey(keyEnter);
        ASSERT_TRUE(inPlay());
    }

    void dragFirstMine(int x, int y)
    {
        const Mine* mine = running().getLiveMines().front();
        const int grabX = mine->getPosX() + 5;
        const int grabY = mine->getPosY() + 5;
        mouseButton(true, grabX, grabY);
        mouseMotion(x, y);
        mouseButton(false, x, y);
    }

    /// Watches the replay at the pace given until it returns to the high-score table; the trail it showed.
    Trail watch(const Replay& replay, const Pace& pace)
    {
        Trail trail;
        EXPECT_TRUE(engine->watchReplay(replay, ParvoxEngine::WatchFrom::highScores));
        for (int i = 0; i < 2000000 && engine->isWatching(); ++i) {
            step(pace, trail);
        }
        EXPECT_TRUE(isCurrent(engine->highScoresState()));
        return trail;
    }

    int verify(const std::string& fileName, std::string& said)
    {
        std::ostringstream out;
        const int status = engine->verifyReplay(fileName, out);
        said = out.str();
        return status;
    }

    std::size_t gapIndex = 0;
};

TEST_F(ReplayPlayTest, APlayedGameWatchedGivesTheSameGameAtEveryStepAndRate)
{
    const Trail live = playAtRandom(3, 1500, uneven);
    ASSERT_GT(live.size(), 500u);
    const Replay replay = readReplay(ParvoxEngine::lastReplayFileName);
    EXPECT_EQ(replay.steps, live.rbegin()->first);
    EXPECT_EQ(replay.ending, "gave up");
    EXPECT_FALSE(replay.fromSavedGame);
    for (const Pace* pace : {&at60Hz, &at100Hz, &at144Hz}) {
        SCOPED_TRACE(pace->name);
        EXPECT_EQ(parting(watch(replay, *pace), live), "");
        EXPECT_TRUE(engine->replayProblem().empty()) << engine->replayProblem();
    }
    std::string said;
    EXPECT_EQ(verify(ParvoxEngine::lastReplayFileName, said), 0) << said;
    EXPECT_NE(said.find("score " + std::to_string(replay.score) + " level " + std::to_string(replay.level)),
              std::string::npos)
        << said;
}

// A browser runs every step due since its last frame after one look at the events: a frame of 33 ms makes three
// or four steps. The keys and drags of each step must still go in just before it.
TEST_F(ReplayPlayTest, WatchedInFramesOfSeveralStepsEachInputGoesInBeforeItsOwnStep)
{
    const Trail live = playAtRandom(5, 1500, at100Hz, false);
    const Replay replay = readReplay(ParvoxEngine::lastReplayFileName);
    std::size_t inputs = 0;
    for (const ReplayEvent& event : replay.events) {
        inputs += event.kind == ReplayEvent::Kind::key || event.kind == ReplayEvent::Kind::mine ? 1 : 0;
    }
    ASSERT_GT(inputs, 5u) << "the game should have laid and dragged mines";
    for (const int frame : {17, 33, 50}) {
        SCOPED_TRACE(frame);
        ASSERT_TRUE(engine->watchReplay(replay, ParvoxEngine::WatchFrom::highScores));
        Trail watched;
        for (int i = 0; i < 200000 && engine->isWatching(); ++i) {
            ASSERT_TRUE(engine->runAnimationFrame(lastTick += frame));
            if (inPlay()) {
                watched[engine->replaySession().steps()] = running().checksum();
            }
        }
        EXPECT_TRUE(engine->replayProblem().empty()) << engine->replayProblem();
        EXPECT_TRUE(isCurrent(engine->highScoresState()));
        // Only the last step of each frame is seen here: each must be the live game's at that step.
        for (const auto& [step, sum] : watched) {
            const auto found = live.find(step);
            if (found != live.end()) {
                ASSERT_EQ(sum, found->second) << "step " << step;
            }
        }
        EXPECT_GT(watched.size() * 2, live.size() * 10 / static_cast<std::size_t>(frame)) << "too few frames seen";
    }
}

TEST_F(ReplayPlayTest, WatchingShowsTheSamePicturesAsPlayAtChosenSteps)
{
    const std::vector<std::uint32_t> chosen = {60, 250, 480};
    std::map<std::uint32_t, std::vector<std::uint32_t>> shown;
    const SDL_Surface* foreground = engine->foregroundSurface()->getSDLSurface();
    // Above the line the replay's overlay takes.
    const std::size_t compared = static_cast<std::size_t>(foreground->w) * 700;
    auto keepPicture = [&](std::map<std::uint32_t, std::vector<std::uint32_t>>& into) {
        const std::uint32_t steps = engine->replaySession().steps();
        for (const std::uint32_t at : chosen) {
            if (steps == at && inPlay() && into.count(at) == 0) {
                std::vector<std::uint32_t> pixels = pixelsOf(foreground);
                pixels.resize(compared);
                into[at] = pixels;
            }
        }
    };
    engine->setSeedSource([] { return 99u; });
    startFromMenu();
    Trail ignored;
    holdKey(SDLK_LEFT);
    holdKey(' ');
    while (engine->replaySession().steps() < 500 && inPlay()) {
        if (engine->replaySession().steps() == 100) {
            releaseKey(SDLK_LEFT);
            holdKey(SDLK_UP);
        }
        step(at100Hz, ignored);
        keepPicture(shown);
    }
    releaseKey(' ');
    releaseKey(SDLK_UP);
    pressKey('q');
    ASSERT_EQ(shown.size(), chosen.size());

    std::map<std::uint32_t, std::vector<std::uint32_t>> watched;
    ASSERT_TRUE(engine->watchReplay(readReplay(ParvoxEngine::lastReplayFileName), ParvoxEngine::WatchFrom::highScores));
    while (engine->isWatching()) {
        step(at100Hz, ignored);
        keepPicture(watched);
    }
    for (const std::uint32_t at : chosen) {
        EXPECT_TRUE(watched[at] == shown[at]) << "the picture at step " << at << " differs";
    }
}

// Random inputs through whole games, each seed twice in one process: nothing left over from a game may change
// the next one.
TEST_F(ReplayPlayTest, RandomGamesReplayIdenticallyAndAgain)
{
    for (const unsigned seed : {11u, 12u, 13u}) {
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE("seed " + std::to_string(seed) + " run " + std::to_string(run));
            gapIndex = 0;
            const Trail live = playAtRandom(seed, 3000, uneven);
            const Replay replay = readReplay(ParvoxEngine::lastReplayFileName);
            EXPECT_EQ(parting(watch(replay, at144Hz), live), "");
            std::string said;
            EXPECT_EQ(verify(ParvoxEngine::lastReplayFileName, said), 0) << said;
        }
    }
}

TEST_F(ReplayPlayTest, AChangedReplayIsCaughtAtTheStepWhereItParts)
{
    playAtRandom(5, 450, at100Hz, false);
    const std::string text = readFile(ParvoxEngine::lastReplayFileName);
    Replay replay = readReplay(ParvoxEngine::lastReplayFileName);
    std::string said;
    ASSERT_EQ(verify(ParvoxEngine::lastReplayFileName, said), 0) << said;

    // Another turn held from the first step on: the game parts from the file by its first checksum.
    Replay turned = replay;
    turned.events.front().value ^= ReplayEvent::right;
    writeFile("turned.replay", turned.format());
    EXPECT_EQ(verify("turned.replay", said), 1);
    EXPECT_NE(said.find("this replay no longer matches the game at step 100"), std::string::npos) << said;

    Replay claimsMore = replay;
    claimsMore.score += 100;
    writeFile("more.replay", claimsMore.format());
    EXPECT_EQ(verify("more.replay", said), 1);
    EXPECT_NE(said.find("went another way"), std::string::npos) << said;

    writeFile("cut.replay", text.substr(0, text.rfind('\n', text.size() / 2) + 1));
    EXPECT_EQ(verify("cut.replay", said), 2);
    EXPECT_NE(said.find("cut short"), std::string::npos) << said;

    EXPECT_EQ(verify("missing.replay", said), 2);

    Replay older = replay;
    older.rules = Replay::rulesNumber + 1;
    older.gameVersion = "0.0.9";
    writeFile("older.replay", older.format());
    EXPECT_EQ(verify("older.replay", said), 2);
    EXPECT_NE(said.find("made with Parvox 0.0.9"), std::string::npos) << said;
    EXPECT_FALSE(engine->watchReplay(older, ParvoxEngine::WatchFrom::highScores));
    EXPECT_EQ(engine->replayProblem(), "made with Parvox 0.0.9");
}

TEST_F(ReplayPlayTest, ASavedAndLoadedGameStillProvesItsScoreFromLevelOne)
{
    engine->setSeedSource([] { return 7u; });
    startFromMenu();
    Trail ignored;
    holdKey(' ');
    for (int i = 0; i < 150; ++i) {
        step(at100Hz, ignored);
    }
    saveAndWait();
    ASSERT_TRUE(std::filesystem::exists(ParvoxEngine::savedReplayFileName));
    // Played on past the save, then back to it: the replay is the save's, then the game after the load.
    for (int i = 0; i < 150 && inPlay(); ++i) {
        step(at100Hz, ignored);
    }
    pressKey('l');
    for (int i = 0; i < 200 && inPlay(); ++i) {
        step(at100Hz, ignored);
    }
    releaseKey(' ');
    pressKey('q');
    std::string said;
    EXPECT_EQ(verify(ParvoxEngine::lastReplayFileName, said), 0) << said;
    EXPECT_FALSE(readReplay(ParvoxEngine::lastReplayFileName).fromSavedGame);

    // From the menu, in a new run of the game.
    engine.reset();
    startGame();
    ASSERT_TRUE(isCurrent(engine->startupState()));
    pressKey('l');
    ASSERT_TRUE(inPlay());
    for (int i = 0; i < 200 && inPlay(); ++i) {
        step(at100Hz, ignored);
    }
    pressKey('q');
    EXPECT_EQ(verify(ParvoxEngine::lastReplayFileName, said), 0) << said;

    // A save without its replay loads as ever, and its game says that its start cannot be proved.
    std::filesystem::remove(ParvoxEngine::savedReplayFileName);
    engine.reset();
    startGame();
    pressKey('l');
    ASSERT_TRUE(inPlay());
    for (int i = 0; i < 50 && inPlay(); ++i) {
        step(at100Hz, ignored);
    }
    pressKey('q');
    EXPECT_TRUE(readReplay(ParvoxEngine::lastReplayFileName).fromSavedGame);
    EXPECT_EQ(verify(ParvoxEngine::lastReplayFileName, said), 1);
    EXPECT_NE(said.find("cannot be proved"), std::string::npos) << said;
}

TEST_F(ReplayPlayTest, AGameWithAPlayersFolderKeepsItsReplaysThereAndNotInTheGamesFolder)
{
    // As on Windows: the game's own folder (the working folder here) may not be written, the player's folder is.
    LaunchOptions options;
    options.playerFolder = "player/";
    std::filesystem::create_directories(options.playerFolder);
    engine.reset();
    startGame(options);
    engine->setSeedSource([] { return 11u; });
    startFromMenu();
    Trail ignored;
    for (int i = 0; i < 100; ++i) {
        step(at100Hz, ignored);
    }
    saveAndWait();
    pressKey('q');
    EXPECT_TRUE(std::filesystem::exists("player/SavedGame.txt"));
    EXPECT_TRUE(std::filesystem::exists(std::string("player/") + ParvoxEngine::savedReplayFileName));
    const Replay last = readReplay(std::string("player/") + ParvoxEngine::lastReplayFileName);
    EXPECT_EQ(last.ending, "gave up");
    EXPECT_EQ(engine->keptReplayFileName(0), "player/replays/best1.replay");
    EXPECT_FALSE(std::filesystem::exists("replays")) << "a replay was written into the game's own folder";
    EXPECT_FALSE(std::filesystem::exists("SavedGame.txt"));
}

TEST_F(ReplayPlayTest, NoScreenOutsidePlayDrawsFromTheGamesGenerator)
{
    const unsigned long before = engine->gameRandom().drawCount();
    for (const int key : {'i', 'c', 'h', 'o'}) {
        pressKey(key);
        for (int i = 0; i < 30; ++i) {
            iterateAt(lastTick += 10);
        }
        pressKey(key == 'o' ? keyEscape : keyEnter);
        for (int i = 0; i < 30; ++i) {
            iterateAt(lastTick += 10);
        }
        ASSERT_TRUE(isCurrent(engine->startupState())) << static_cast<char>(key);
    }
    EXPECT_EQ(engine->gameRandom().drawCount(), before);
    startFromMenu();
    EXPECT_GT(engine->gameRandom().drawCount(), before);
}

TEST_F(ReplayPlayTest, AHighScoreKeepsItsGamesReplayAndTheRowsBelowMoveDown)
{
    Replay won;
    won.gameVersion = "0.1.0";
    won.ending = "won";
    won.level = 4;
    won.steps = 10;
    FileFailure failure;
    for (const std::uint32_t points : {500u, 900u, 700u}) {
        won.score = points;
        ASSERT_TRUE(won.writeFile(ParvoxEngine::lastReplayFileName, engine->fileReplacer(), failure));
        engine->score = points;
        engine->addHighScore(points == 900u ? "BIG" : "AAA");
    }
    // Rows: 900 BIG, 700 AAA, 500 AAA.
    Replay kept;
    ASSERT_TRUE(engine->readKeptReplay(0, kept));
    EXPECT_EQ(kept.score, 900u);
    EXPECT_EQ(kept.initials, "BIG");
    ASSERT_TRUE(engine->readKeptReplay(1, kept));
    EXPECT_EQ(kept.score, 700u);
    ASSERT_TRUE(engine->readKeptReplay(2, kept));
    EXPECT_EQ(kept.score, 500u);
    EXPECT_FALSE(engine->readKeptReplay(3, kept));
    // A table changed by hand no longer matches the files: its rows have no replay.
    writeFile("HighScores.txt", "ZZZ 900\n");
    engine->readHighScores();
    EXPECT_FALSE(engine->readKeptReplay(0, kept));
}
