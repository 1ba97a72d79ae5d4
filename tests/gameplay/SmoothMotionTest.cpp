// Level play on simulated displays: the loop presents once per refresh, draws moving things between their last
// two update steps, and leaves the game itself exactly as it was. The sprites are replaced by pictures whose every
// pixel has a colour of its own, so where a sprite was drawn is read back from the presented picture.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>

#include "display/ScrollingTextObject.h"
#include "engine/DisplayClock.h"
#include "gameplay/GameplayTestSupport.h"
#include "gameplay/Missile.h"
#include "gameplay/RunningState.h"
#include "gameplay/Ship.h"
#include "gameplay/Virus.h"

namespace {

constexpr int step = 10;
constexpr int virusVariant = 3;
constexpr int shipVariant = 4;
constexpr int thrustVariant = 5;
constexpr int virusSize = 49;
constexpr int shipSize = 41;
const double simulatedRates[] = {60.0, 75.0, 120.0, 144.0, 165.0};

/// The game engine run one main-loop iteration at a time on a simulated tick, telling the test of every picture
/// it presents.
class DisplayedParvoxEngine : public ClockedParvoxEngine
{
public:
    /// One iteration at the tick, as the loop runs it once it has waited and taken in the events.
    void runAt(int tick)
    {
        currentTick = tick;
        atIterationStart();
        afterEventPump();
        stepAndRefresh();
    }

    void refreshScreen() override
    {
        const unsigned long before = presentedPictures();
        const bool areaOnly = !isFullRedrawPending();
        ClockedParvoxEngine::refreshScreen();
        if (presentedPictures() == before) {
            return;
        }
        if (onPresent) {
            onPresent();
        }
        if (comparing && areaOnly && !isGameClockFrozen()) {
            compareWithWholeRedraw();
        }
    }

    void afterObjectAdvance() override
    {
        ClockedParvoxEngine::afterObjectAdvance();
        if (onStep) {
            onStep();
        }
    }

    int tick() const { return currentTick; }
    std::function<void()> onPresent;
    /// Runs after every update step.
    std::function<void()> onStep;
    /// Whether every area redraw is checked against a whole redraw of the same moment.
    bool comparing = false;
    int comparedPictures = 0;
    /// Where an area redraw first differed from the whole one; empty if never.
    std::string firstDifference;

private:
    std::vector<std::uint32_t> foregroundPixels() const { return pixelsOf(foregroundSurface()->getSDLSurface()); }

    // The whole redraw is made while the loop still draws the same moment between steps.
    void compareWithWholeRedraw()
    {
        ++comparedPictures;
        const std::vector<std::uint32_t> drawn = foregroundPixels();
        requestFullRedraw();
        ClockedParvoxEngine::refreshScreen();
        const std::vector<std::uint32_t> whole = foregroundPixels();
        for (std::size_t i = 0; i < drawn.size() && firstDifference.empty(); ++i) {
            if (drawn[i] != whole[i]) {
                firstDifference = "at tick " + std::to_string(currentTick) + ", pixel (" + std::to_string(i % 1024) +
                                  ", " + std::to_string(i / 1024) + ")";
            }
        }
    }
};

/// A picture's top-left corner found from any one of its pixels in the presented foreground.
struct Found
{
    int x;
    int y;
};

class SmoothMotionTest : public RunningStateTest
{
public:
    using RunningStateTest::running;

    void SetUp() override
    {
        RunningStateTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        engine.reset();
        releaseImageCache();
        writeDistinctPicture("images/cv1.png", virusSize, virusSize, virusVariant);
        writeDistinctPicture("images/ship2.png", shipSize, shipSize, shipVariant);
        writeDistinctPicture("images/ship2thrust.png", shipSize, shipSize, thrustVariant);
        writeDistinctPicture("images/level2background.png", 1024, 768, 1);
        writeDistinctPicture("images/level4background.png", 1024, 768, 1);
        restart();
    }

    /// A fresh game, as a player starting the program again.
    void restart()
    {
        engine.reset();
        auto displayed = std::make_unique<DisplayedParvoxEngine>();
        game = displayed.get();
        engine = std::move(displayed);
        engine->setTick(firstTick);
        lastTick = firstTick;
        ASSERT_EQ(engine->initialise("Parvox : Size 1024 x 768", 1024, 768, "Cornerstone Regular.ttf", 36), 0);
    }

    /// Loads a saved level 4 from the menu and shows it on the clock from the next tick on.
    void load(const std::string& save, std::unique_ptr<DisplayClock> clock)
    {
        std::srand(8);
        // Each game draws its seed from the sequence seeded here.
        (*engine).setSeedSource([] { return static_cast<std::uint32_t>(std::rand()); });
        writeSave(save);
        engine->setTick(lastTick);
        ASSERT_TRUE(engine->loadSavedGame());
        engine->setDisplayClock(std::move(clock));
    }

    /// Runs the loop at every millisecond for ms of game time.
    void play(int ms)
    {
        for (int end = lastTick + ms; lastTick < end;) {
            game->runAt(++lastTick);
        }
    }

    /// Where the sprite of this variant shows in the foreground's rows [top, bottom), if anywhere.
    std::optional<Found> findSprite(int variant, int top, int bottom) const
    {
        const SDL_Surface* surface = engine->foregroundSurface()->getSDLSurface();
        for (int y = std::max(0, top); y < std::min(bottom, surface->h); ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                                     y * surface->pitch);
            for (int x = 0; x < surface->w; ++x) {
                const int colour = static_cast<int>(row[x] & 0xFFFFFFu);
                // Pictures under 255 pixels keep each pixel's column in red and its row in green.
                if ((colour & 0xFF) == 1 + 25 * variant) {
                    return Found{x - (((colour >> 16) & 0xFF) - 1), y - (((colour >> 8) & 0xFF) - 1)};
                }
            }
        }
        return std::nullopt;
    }

    /// A hash of the whole foreground picture.
    std::uint64_t pictureHash() const
    {
        const SDL_Surface* surface = engine->foregroundSurface()->getSDLSurface();
        std::uint64_t hash = 1469598103934665603ull;
        for (int y = 0; y < surface->h; ++y) {
            const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
            for (int i = 0; i < surface->w * 4; ++i) {
                hash = (hash ^ row[i]) * 1099511628211ull;
            }
        }
        return hash;
    }

    DisplayedParvoxEngine* game = nullptr;
};

std::unique_ptr<DisplayClock> display(double rate, double phase = 0.0)
{
    return std::make_unique<PacedDisplayClock>(rate, phase);
}

// Level 4, 3 lives, the ship at the start point at rest heading up; one virus crossing the lower part of the
// window from left to right in 4 seconds, 0.28 pixels a millisecond, not turning.
const std::string crossingVirus = "3 3 0 470 340 0 0 0 1 0 0 -49 600 1073 600 4000 0 0 \n";

TEST_F(SmoothMotionTest, AVirusMovesTheSameDistanceAtEveryRefreshOfEveryDisplay)
{
    for (const double rate : simulatedRates) {
        SCOPED_TRACE(std::to_string(static_cast<int>(rate)) + " Hz");
        restart();
        ASSERT_FALSE(HasFatalFailure());
        load(crossingVirus, display(rate));
        const Virus* virus = running().getLiveViruses().front();
        // Where the virus stood after the newest step and after the one before it.
        int newestX = virus->getCurrentX();
        int previousX = newestX;
        unsigned seenStep = engine->stepNumber();
        const auto noteStep = [&] {
            if (engine->stepNumber() != seenStep) {
                seenStep = engine->stepNumber();
                previousX = newestX;
                newestX = virus->getCurrentX();
            }
        };
        struct Shown
        {
            int tick;
            int x;
        };
        std::vector<Shown> shown;
        game->onPresent = [&] {
            noteStep();
            const std::optional<Found> where = findSprite(virusVariant, 600, 600 + virusSize);
            if (!where) {
                return;
            }
            // Never beyond the newest step, never behind the one before it.
            EXPECT_LE(where->x, newestX) << "at tick " << game->tick();
            EXPECT_GE(where->x, previousX) << "at tick " << game->tick();
            shown.push_back({game->tick(), where->x});
        };
        play(1500);
        ASSERT_GT(shown.size(), rate);
        const double period = 1000.0 / rate;
        int fewest = 1 << 20;
        int most = -1;
        for (std::size_t i = 1; i < shown.size(); ++i) {
            // One picture for every refresh: none repeated, none left out.
            EXPECT_NEAR(shown[i].tick - shown[i - 1].tick, period, 1.0) << "at tick " << shown[i].tick;
            fewest = std::min(fewest, shown[i].x - shown[i - 1].x);
            most = std::max(most, shown[i].x - shown[i - 1].x);
        }
        EXPECT_LE(most - fewest, 1);
        EXPECT_NEAR((fewest + most) / 2.0, 1122.0 / 4000.0 * period, 1.0);
    }
}

// The level played on a screen refreshing every update step, in step with them, shows the very pictures the game
// showed when it presented a picture after every step.
TEST_F(SmoothMotionTest, InStepAtOneHundredHertzEveryPictureIsTheOneDrawnAfterEachStep)
{
    const std::string busy = "3 3 0 470 340 0 0 0 4 1 0 "
                             "480 100 480 100 60000 0.5 0.02 "
                             "-49 600 1073 650 5000 0 0.03 "
                             "1073 450 -49 760 6000 1 -0.025 "
                             "60 130 60 130 60000 0.1 0.02 "
                             "700 700 0.3 \n";
    const auto playStretch = [this](const std::function<void(int)>& run) {
        const auto playFor = [&](int ms) {
            for (int end = lastTick + ms; lastTick < end;) {
                run(++lastTick);
            }
        };
        holdKey(SDLK_SPACE);
        playFor(300);
        releaseKey(SDLK_SPACE);
        holdKey(SDLK_LEFT);
        holdKey(SDLK_UP);
        playFor(400);
        releaseKey(SDLK_UP);
        releaseKey(SDLK_LEFT);
        playFor(300);
    };
    std::vector<std::uint64_t> before;
    load(busy, std::make_unique<UnpacedDisplayClock>());
    game->onPresent = [&] { before.push_back(pictureHash()); };
    playStretch([this](int tick) {
        if (tick % step == firstTick % step) {
            game->iterateAt(tick);
        }
    });
    const int scoreBefore = running().getScore();

    restart();
    ASSERT_FALSE(HasFatalFailure());
    std::vector<std::uint64_t> after;
    load(busy, display(100.0, firstTick));
    game->onPresent = [&] { after.push_back(pictureHash()); };
    // The old loop made its first step at the first tick it looked at; so does this one.
    playStretch([this](int tick) {
        if (tick >= firstTick + step) {
            game->runAt(tick);
        }
    });

    ASSERT_GT(before.size(), 90u);
    // The paced loop shows each step's picture just before the next refresh, one step later than the old one.
    const std::vector<std::uint64_t> shownLater(before.begin(), before.end() - 1);
    const std::vector<std::uint64_t> shown(after.end() - static_cast<long>(shownLater.size()), after.end());
    EXPECT_TRUE(shown == shownLater);
    EXPECT_EQ(running().getScore(), scoreBefore);
}

struct JumpCase
{
    const char* name;
    std::string save;
    int variant;
    /// Whether the stretch did what the case is about.
    std::function<bool(const RunningState&)> happened;
};

const JumpCase jumpCases[] = {
    {"the ship wrapping at the left edge", "3 3 0 60 100 0 300 0 1 0 0 900 600 900 600 60000 1 0 \n", shipVariant,
     [](const RunningState& level) { return level.getShip()->getPosX() > 300; }},
    {"the ship struck and starting again",
     "3 3 0 100 150 0 0 0 2 0 0 900 600 900 600 60000 1 0 1073 150 -49 150 2000 0 0 \n", shipVariant,
     [](const RunningState& level) { return level.getLives() == 2; }},
    // Level 2 sends every virus in from the left, so a finished crossing starts again on the far side.
    {"a virus starting a new crossing", "1 3 0 470 340 0 0 0 1 0 0 900 600 1073 600 1000 0 0 \n", virusVariant,
     [](const RunningState& level) { return level.getLiveViruses().front()->getStartX() < 0; }},
};

TEST_F(SmoothMotionTest, AJumpIsShownAsAJumpNotAFlightAcrossTheWindow)
{
    for (const JumpCase& jumpCase : jumpCases) {
        SCOPED_TRACE(jumpCase.name);
        restart();
        ASSERT_FALSE(HasFatalFailure());
        load(jumpCase.save, display(144.0));
        std::optional<Found> last;
        int jumps = 0;
        game->onPresent = [&] {
            const std::optional<Found> where = findSprite(jumpCase.variant, 0, 768);
            if (where && last) {
                const int moved = std::abs(where->x - last->x);
                // Nothing here moves more than 9 pixels a refresh; a jump crosses a good part of the window, at once.
                EXPECT_TRUE(moved <= 9 || moved >= 300) << "moved " << moved << " at tick " << game->tick();
                jumps += moved >= 300 ? 1 : 0;
            }
            last = where ? where : last;
        };
        play(2500);
        EXPECT_TRUE(jumpCase.happened(running())) << "the case did not play out as planned";
        EXPECT_EQ(jumps, 1);
    }
}

TEST_F(SmoothMotionTest, AreaRedrawsBetweenStepsMatchWholeRedraws)
{
    // Viruses crossing and turning, one in the line of fire; a missile in flight; the ship turns, thrusts, fires
    // and flies off the left edge.
    const std::string busy = "3 3 0 470 340 0 0 0 5 1 0 "
                             "480 100 480 100 60000 0.5 0.02 "
                             "-49 600 1073 650 5000 0 0.03 "
                             "1073 450 -49 760 6000 1 -0.025 "
                             "60 130 60 130 60000 0.1 0.02 "
                             "950 560 950 560 60000 0.6 -0.01 "
                             "700 700 0.3 \n";
    for (const double rate : {60.0, 144.0}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(rate)) + " Hz");
        restart();
        ASSERT_FALSE(HasFatalFailure());
        load(busy, display(rate));
        game->comparing = true;
        holdKey(SDLK_SPACE);
        play(300);
        releaseKey(SDLK_SPACE);
        holdKey(SDLK_LEFT);
        play(390);
        releaseKey(SDLK_LEFT);
        holdKey(SDLK_UP);
        holdKey(SDLK_SPACE);
        play(1200);
        releaseKey(SDLK_SPACE);
        releaseKey(SDLK_UP);
        play(1500);
        EXPECT_EQ(game->firstDifference, "");
        EXPECT_GT(game->comparedPictures, static_cast<int>(rate * 3));
        EXPECT_GE(running().getDeadMissiles().size(), 2u);
    }
}

/// What the game holds after a stretch of play: every number a player could tell apart.
struct PlayedState
{
    unsigned steps;
    int gameClock;
    int score;
    int lives;
    double shipX;
    double shipY;
    double shipAngle;
    std::size_t liveViruses;
    std::size_t deadMissiles;
    std::vector<int> virusXs;

    bool operator==(const PlayedState& other) const
    {
        return steps == other.steps && gameClock == other.gameClock && score == other.score && lives == other.lives &&
               shipX == other.shipX && shipY == other.shipY && shipAngle == other.shipAngle &&
               liveViruses == other.liveViruses && deadMissiles == other.deadMissiles && virusXs == other.virusXs;
    }
};

TEST_F(SmoothMotionTest, TheDisplaysRateChangesNothingInTheGame)
{
    // Missiles meet viruses crossing above the ship, so where each missile strikes from decides the score.
    const std::string field = "3 3 0 470 500 0 0 0 3 0 0 "
                              "-49 200 1073 220 3000 0 0.02 "
                              "1073 120 -49 100 2500 1 -0.02 "
                              "-49 330 1073 300 3500 0 0.01 \n";
    const auto playStretch = [this](const std::function<void(int)>& run) {
        const auto playFor = [&](int ms) {
            for (int end = lastTick + ms; lastTick < end;) {
                run(++lastTick);
            }
        };
        holdKey(SDLK_SPACE);
        holdKey(SDLK_LEFT);
        playFor(250);
        releaseKey(SDLK_LEFT);
        holdKey(SDLK_RIGHT);
        playFor(500);
        releaseKey(SDLK_RIGHT);
        holdKey(SDLK_UP);
        playFor(300);
        releaseKey(SDLK_UP);
        playFor(1500);
        releaseKey(SDLK_SPACE);
        pressKey('p');
        playFor(200);
        pressKey('p');
        playFor(500);
    };
    const auto snapshot = [this] {
        const RunningState& level = running();
        PlayedState state{engine->stepNumber(),
                          engine->gameClock(),
                          level.getScore(),
                          level.getLives(),
                          level.getShip()->getExactX(),
                          level.getShip()->getExactY(),
                          level.getShip()->getRotation(),
                          level.getLiveViruses().size(),
                          level.getDeadMissiles().size(),
                          {}};
        for (const Virus* virus : level.getLiveViruses()) {
            state.virusXs.push_back(virus->getCurrentX());
        }
        return state;
    };

    // The old loop: a picture after every step.
    load(field, std::make_unique<UnpacedDisplayClock>());
    playStretch([this](int tick) { game->iterateAt(tick); });
    const PlayedState before = snapshot();
    EXPECT_GT(before.score, 0) << "no missile met a virus";

    for (const double rate : {60.0, 100.0, 144.0, 165.0}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(rate)) + " Hz");
        restart();
        ASSERT_FALSE(HasFatalFailure());
        load(field, display(rate, 0.37));
        playStretch([this](int tick) { game->runAt(tick); });
        EXPECT_TRUE(snapshot() == before);
        EXPECT_EQ(snapshot().score, before.score);
        EXPECT_EQ(snapshot().steps, before.steps);
    }

    // A browser calls the game once an animation frame, here 60 a second in step with the keys; each frame makes
    // up the steps that fell due since the last one.
    restart();
    ASSERT_FALSE(HasFatalFailure());
    load(field, std::make_unique<AnimationFrameClock>());
    const int start = lastTick;
    int frame = 1;
    unsigned long pictures = 0;
    game->onPresent = [&] { ++pictures; };
    playStretch([&](int tick) {
        if (tick - start == frame * 1000 / 60) {
            EXPECT_TRUE(game->runAnimationFrame(tick));
            ++frame;
        }
    });
    EXPECT_TRUE(snapshot() == before);
    EXPECT_EQ(snapshot().score, before.score);
    EXPECT_EQ(snapshot().steps, before.steps);
    // Not one picture more than the frames; the pause's still frames may go without one.
    EXPECT_LE(pictures, static_cast<unsigned long>(frame - 1));
    EXPECT_GT(pictures, static_cast<unsigned long>(frame - 1) * 3 / 4);
}

// A tab the player hid stops the animation frames; when it shows again, the game makes up at most a tenth of a
// second of steps in one frame, not every step it missed, and plays on from there.
TEST_F(SmoothMotionTest, ABrowserFrameAfterAHiddenTabMakesUpOnlyTheCatchUpLimit)
{
    load(crossingVirus, std::make_unique<AnimationFrameClock>());
    ASSERT_TRUE(game->runAnimationFrame(lastTick + 16));
    const unsigned stepsBefore = engine->stepNumber();
    ASSERT_TRUE(game->runAnimationFrame(lastTick + 16 + 5000));
    EXPECT_EQ(engine->stepNumber() - stepsBefore, static_cast<unsigned>(BaseEngine::maxCatchUpSteps));
    const unsigned afterReturn = engine->stepNumber();
    ASSERT_TRUE(game->runAnimationFrame(lastTick + 16 + 5000 + 20));
    EXPECT_EQ(engine->stepNumber() - afterReturn, 2u);
}

// Esc on the menu ends the game: the frame that takes it says so, and the page shows its goodbye.
TEST_F(SmoothMotionTest, ABrowserFrameSaysWhenTheGameHasEnded)
{
    engine->setDisplayClock(std::make_unique<AnimationFrameClock>());
    ASSERT_TRUE(game->runAnimationFrame(lastTick + 16));
    pressKey(keyEscape);
    EXPECT_FALSE(game->runAnimationFrame(lastTick + 32));
}

/// The top row of the first pure yellow pixel below the banner, if any: the instructions' first line.
std::optional<int> yellowTop(const PixelSurface& surface)
{
    const SDL_Surface* pixels = surface.getSDLSurface();
    for (int y = 140; y < pixels->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(pixels->pixels) +
                                                                 y * pixels->pitch);
        for (int x = 0; x < pixels->w; ++x) {
            if ((row[x] & 0xFFFFFFu) == 0xFFF200u) {
                return y;
            }
        }
    }
    return std::nullopt;
}

// A line climbs one pixel now and then. A refresh standing nearer the step before the climb than the climb itself
// shows the line where it was; none shows it beyond the newest step; at 100 Hz every refresh stands on a step.
TEST_F(SmoothMotionTest, ScrollingLinesClimbAtTheRefreshNearestTheirStep)
{
    for (const double rate : {60.0, 100.0, 144.0}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(rate)) + " Hz");
        restart();
        ASSERT_FALSE(HasFatalFailure());
        engine->setDisplayClock(display(rate, rate == 100.0 ? firstTick : 0.0));
        play(100);
        pressKey('i');
        play(50);
        const auto* line = dynamic_cast<const ScrollingTextObject*>(engine->getObjectAt(0));
        ASSERT_NE(line, nullptr) << "the instructions did not come";
        // Where the line stood after the newest step and after the one before it.
        int newestY = line->getTextY();
        int previousY = newestY;
        game->onStep = [&] {
            previousY = newestY;
            newestY = line->getTextY();
        };
        struct Shown
        {
            int tick;
            int top;
            int newest;
            int previous;
        };
        std::vector<Shown> shown;
        game->onPresent = [&] {
            if (const std::optional<int> top = yellowTop(*engine->foregroundSurface())) {
                shown.push_back({game->tick(), *top, newestY, previousY});
            }
        };
        play(4000);
        ASSERT_LT(newestY, engine->windowHeight() - 80) << "the line hardly climbed";
        ASSERT_GT(shown.size(), 50u) << "the first line hardly showed";
        // How far below the text's own height its first yellow pixel lies, found by drawing it on a clear picture.
        engine->foregroundSurface()->fillSurfaceRect(nullptr, 0);
        engine->foregroundSurface()->drawTextString(100, 300, line->getText().c_str(), line->getTextColour());
        const std::optional<int> drawnTop = yellowTop(*engine->foregroundSurface());
        ASSERT_TRUE(drawnTop);
        const int offset = *drawnTop - 300;
        int behind = 0;
        int climbs = 0;
        for (const Shown& picture : shown) {
            const int y = picture.top - offset;
            EXPECT_GE(y, picture.newest) << "beyond the newest step at tick " << picture.tick;
            EXPECT_LE(y, picture.previous) << "behind the step before at tick " << picture.tick;
            climbs += picture.newest != picture.previous ? 1 : 0;
            behind += picture.newest != picture.previous && y == picture.previous ? 1 : 0;
        }
        if (rate == 100.0) {
            EXPECT_EQ(behind, 0);
        } else {
            EXPECT_GT(climbs, 0);
            EXPECT_GT(behind, 0) << "no refresh drew the line part way";
            EXPECT_LT(behind, climbs) << "every refresh drew the line a step late";
        }
    }
}

} // namespace
