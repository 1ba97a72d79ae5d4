/*
 * Checks how game controllers act as keyboard keys. A virtual controller changes its state, pump
 * passes the resulting SDL events to the engine, and the tests then read isKeyDown and the log of
 * what the engine heard. A controller change has no visible effect until pump has run. A key stays
 * down while any holder, be it the keyboard or a controller, still has it, so many cases let go of
 * one holder at a time.
 */
#include "engine/GameControllers.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "support/SdlEvents.h"
#include "support/VirtualController.h"

namespace
{
using enginetest::OpenEngine;
using Log = std::vector<std::string>;

/// An engine that logs the key presses and releases it hears, and the controllers unplugged.
class ControllerEngine : public OpenEngine
{
public:
    // Key codes are logged as decimal numbers in the order heard, so a test can compare a whole
    // sequence and notice a repeated press.
    void handleKeyPress(int key) override { log.push_back("press " + std::to_string(key)); }
    void handleKeyRelease(int key) override { log.push_back("release " + std::to_string(key)); }
    void handleControllerRemoved() override { log.push_back("removed"); }

    Log log;
};

// Must build the same text as ControllerEngine logs, because the expected logs are compared with
// it as strings.
std::string press(int key)
{
    return "press " + std::to_string(key);
}

std::string release(int key)
{
    return "release " + std::to_string(key);
}

class GameControllersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A controller plugged in before the game starts.
        first = std::make_unique<VirtualController>();
        ASSERT_TRUE(first->pluggedIn());
        ASSERT_EQ(engine.initialise("controllers", enginetest::windowWidth, enginetest::windowHeight, nullptr, 0), 0);
        pump();
        ASSERT_EQ(engine.gameControllers().count(), 1);
        // Whatever was heard while starting up is dropped, so each test's log begins empty.
        engine.log.clear();
    }

    void TearDown() override
    {
        // The controllers go first and the queue is drained after them, so events caused by their
        // removal are handled while the engine still exists.
        second.reset();
        first.reset();
        pump();
    }

    /// Lets SDL turn what the controllers did into events and hands each to the engine, as the main loop does.
    void pump()
    {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            engine.handleEvent(event);
    }

    // Hands the event straight to the engine without SDL's queue, so no pump is needed afterwards.
    void keyboard(Uint32 type, int key)
    {
        const SDL_Event event = keyEvent(type, key);
        engine.handleEvent(event);
    }

    ControllerEngine engine;
    std::unique_ptr<VirtualController> first;
    std::unique_ptr<VirtualController> second;
};

struct DirectionCase
{
    const char* name;
    SDL_GameControllerButton dpad;
    SDL_GameControllerAxis axis;
    // Axis value of a push that presses the key. Its sign also tells the stick test on which side
    // of the centre to try shorter distances.
    int pushed;
    int key;
};

// GoogleTest finds this function through the type of its argument and uses it to show a case by
// name in failure messages.
void PrintTo(const DirectionCase& c, std::ostream* os)
{
    *os << c.name;
}

class ControllerDirectionTest : public GameControllersTest, public ::testing::WithParamInterface<DirectionCase>
{
};

TEST_P(ControllerDirectionTest, DpadHoldsTheArrowKeyUntilReleased)
{
    const DirectionCase& c = GetParam();
    first->press(c.dpad);
    pump();
    EXPECT_TRUE(engine.isKeyDown(c.key));
    EXPECT_EQ(engine.log, Log{press(c.key)});
    first->release(c.dpad);
    pump();
    EXPECT_FALSE(engine.isKeyDown(c.key));
    EXPECT_EQ(engine.log, (Log{press(c.key), release(c.key)}));
}

// Two limits are at work: a push short of stickPressDistance does not press the key, but once
// pressed it is released only when the stick comes inside stickDeadZone. Between the two the key
// keeps its state, so a stick trembling near one limit does not press and release over and over.
TEST_P(ControllerDirectionTest, StickHoldsTheArrowKeyOnlyOutsideTheDeadZone)
{
    const DirectionCase& c = GetParam();
    const int sign = c.pushed > 0 ? 1 : -1;
    // Inside the dead zone, and short of a firm push, nothing happens.
    for (int distance : {GameControllers::stickDeadZone - 1, GameControllers::stickPressDistance - 1})
    {
        first->setAxis(c.axis, sign * distance);
        pump();
        EXPECT_FALSE(engine.isKeyDown(c.key)) << distance;
    }
    EXPECT_EQ(engine.log, Log{});
    first->setAxis(c.axis, c.pushed);
    pump();
    EXPECT_TRUE(engine.isKeyDown(c.key));
    // Easing off but staying outside the dead zone keeps the key held, with no second press.
    first->setAxis(c.axis, sign * GameControllers::stickDeadZone);
    pump();
    EXPECT_TRUE(engine.isKeyDown(c.key));
    EXPECT_EQ(engine.log, Log{press(c.key)});
    // At exactly stickDeadZone the key was still held; one unit less lets it go.
    first->setAxis(c.axis, sign * (GameControllers::stickDeadZone - 1));
    pump();
    EXPECT_FALSE(engine.isKeyDown(c.key));
    EXPECT_EQ(engine.log, (Log{press(c.key), release(c.key)}));
}

// Up and down use the two ends of the axis range, left and right a partial push of 20000. The
// names become part of the test names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Arrows, ControllerDirectionTest,
    ::testing::Values(
        DirectionCase{"Up", SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_AXIS_LEFTY, -32768, SDLK_UP},
        DirectionCase{"Down", SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_AXIS_LEFTY, 32767, SDLK_DOWN},
        DirectionCase{"Left", SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_AXIS_LEFTX, -20000, SDLK_LEFT},
        DirectionCase{"Right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_AXIS_LEFTX, 20000, SDLK_RIGHT}),
    [](const ::testing::TestParamInfo<DirectionCase>& info) { return std::string(info.param.name); });

TEST_F(GameControllersTest, OtherSticksAndTriggersDoNothing)
{
    for (SDL_GameControllerAxis axis : {SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY,
                                        SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT})
        first->setAxis(axis, 32767);
    // The four axes stay at full push together, so a single pump covers them all.
    pump();
    EXPECT_EQ(engine.log, Log{});
    for (int key : {SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT})
        EXPECT_FALSE(engine.isKeyDown(key));
}

TEST_F(GameControllersTest, ButtonsAreTheKeysTheEngineNamesWhenTheyGoDown)
{
    // The plain engine: A and Start are Enter, Back is Esc, the others nothing.
    for (SDL_GameControllerButton button :
         {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_BUTTON_X})
    {
        first->press(button);
        pump();
        first->release(button);
        pump();
    }
    // B and X leave no trace, so four buttons give just two pairs of press and release.
    EXPECT_EQ(engine.log, (Log{press(SDLK_RETURN), release(SDLK_RETURN), press(SDLK_ESCAPE), release(SDLK_ESCAPE)}));
}

// The D-pad and the stick of one controller are two holders of the same arrow key. The first to
// take hold sends the press and the last to let go sends the release, so the log has one of each.
TEST_F(GameControllersTest, DpadAndStickTogetherPressOnceAndHoldUntilBothLetGo)
{
    first->press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    first->setAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
    pump();
    EXPECT_EQ(engine.log, Log{press(SDLK_UP)});
    first->release(SDL_CONTROLLER_BUTTON_DPAD_UP);
    pump();
    EXPECT_TRUE(engine.isKeyDown(SDLK_UP));
    first->setAxis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    pump();
    EXPECT_FALSE(engine.isKeyDown(SDLK_UP));
    EXPECT_EQ(engine.log, (Log{press(SDLK_UP), release(SDLK_UP)}));
}

TEST_F(GameControllersTest, KeyboardAndControllerHoldTheSameKeyIndependently)
{
    // The keyboard lets go while the controller still holds: the key stays down.
    first->press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    pump();
    keyboard(SDL_KEYDOWN, SDLK_LEFT);
    keyboard(SDL_KEYUP, SDLK_LEFT);
    EXPECT_TRUE(engine.isKeyDown(SDLK_LEFT));
    first->release(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    pump();
    EXPECT_FALSE(engine.isKeyDown(SDLK_LEFT));

    // The controller lets go while the keyboard still holds: the key stays down and no release is heard.
    engine.log.clear();
    keyboard(SDL_KEYDOWN, SDLK_LEFT);
    first->press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    pump();
    first->release(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    pump();
    EXPECT_TRUE(engine.isKeyDown(SDLK_LEFT));
    // The keyboard and the controller each report their press, but the controller's release stays
    // silent because the keyboard still holds the key.
    EXPECT_EQ(engine.log, (Log{press(SDLK_LEFT), press(SDLK_LEFT)}));
    keyboard(SDL_KEYUP, SDLK_LEFT);
    EXPECT_FALSE(engine.isKeyDown(SDLK_LEFT));
}

TEST_F(GameControllersTest, ControllersPluggedInDuringTheGameHoldIndependently)
{
    second = std::make_unique<VirtualController>();
    pump();
    ASSERT_EQ(engine.gameControllers().count(), 2);
    first->press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    second->press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    pump();
    first->release(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    pump();
    EXPECT_TRUE(engine.isKeyDown(SDLK_RIGHT));
    second->release(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    pump();
    EXPECT_FALSE(engine.isKeyDown(SDLK_RIGHT));
    // Presses are heard once for each controller, unlike the D-pad and stick of a single one,
    // while the release is heard once, from the last controller to let go.
    EXPECT_EQ(engine.log, (Log{press(SDLK_RIGHT), press(SDLK_RIGHT), release(SDLK_RIGHT)}));
}

TEST_F(GameControllersTest, UnpluggingReleasesWhatTheControllerHeldThenTellsTheEngine)
{
    first->press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    first->press(SDL_CONTROLLER_BUTTON_A);
    pump();
    first->unplug();
    pump();
    EXPECT_EQ(engine.gameControllers().count(), 0);
    EXPECT_FALSE(engine.isKeyDown(SDLK_UP));
    EXPECT_FALSE(engine.isKeyDown(SDLK_RETURN));
    // Two presses, two releases and the removal make five. The order of the two releases is left
    // open, but the removal has to come last, when the controller no longer holds any key.
    ASSERT_EQ(engine.log.size(), 5u);
    EXPECT_EQ(engine.log.back(), "removed");

    // A controller plugged in again is taken up again.
    second = std::make_unique<VirtualController>();
    pump();
    EXPECT_EQ(engine.gameControllers().count(), 1);
    second->press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    pump();
    EXPECT_TRUE(engine.isKeyDown(SDLK_DOWN));
}

TEST_F(GameControllersTest, PlugInEventsForAnOpenControllerOpenItOnce)
{
    SDL_Event added{};
    added.type = SDL_CONTROLLERDEVICEADDED;
    // In an added event this field is a device index, not an instance id, and index 0 is the
    // controller that SetUp already opened.
    added.cdevice.which = 0;
    engine.handleEvent(added);
    engine.handleEvent(added);
    EXPECT_EQ(engine.gameControllers().count(), 1);
    first->unplug();
    pump();
    EXPECT_EQ(engine.gameControllers().count(), 0);
    // Had the controller been opened twice, unplugging it would leave one counted or log a second
    // removal. No key was held, so no release comes before it.
    EXPECT_EQ(engine.log, Log{"removed"});
}

} // namespace
