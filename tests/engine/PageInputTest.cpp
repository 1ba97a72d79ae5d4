/*
 * Checks the key changes and the loss of focus that a page sends to the engine. The static send
 * functions of PageInput queue SDL events, and the engine learns of them only when pump hands them
 * over. Keys held this way are kept apart from the keyboard's, and isKeyDown takes both into
 * account.
 */
#include "engine/PageInput.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EngineTestSupport.h"

namespace
{
using Log = std::vector<std::string>;

/// An engine that logs the key presses and releases it hears and the focus it loses.
class PageEngine : public enginetest::OpenEngine
{
public:
    void handleKeyPress(int key) override { log.push_back("press " + std::to_string(key)); }
    void handleKeyRelease(int key) override { log.push_back("release " + std::to_string(key)); }
    void handleFocusLost() override { log.push_back("focus lost"); }

    Log log;
};

class PageInputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(engine.initialise("page", enginetest::windowWidth, enginetest::windowHeight, nullptr, 0), 0);
        pump();
        engine.log.clear();
    }

    /// Hands SDL's pending events to the engine, as the main loop does.
    void pump()
    {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            engine.handleEvent(event);
    }

    // Queues one change and delivers it at once, so the engine's state can be checked right after
    // the call.
    void send(int key, bool down)
    {
        ASSERT_TRUE(PageInput::sendKey(key, down));
        pump();
    }

    PageEngine engine;
};

TEST_F(PageInputTest, AKeyIsHeldFromItsPressToItsRelease)
{
    send(SDLK_SPACE, true);
    EXPECT_TRUE(engine.isKeyDown(SDLK_SPACE));
    EXPECT_FALSE(engine.isKeyboardKeyDown(SDLK_SPACE)) << "the keyboard's own state stays the keyboard's";
    send(SDLK_LEFT, true);
    send(SDLK_SPACE, false);
    EXPECT_FALSE(engine.isKeyDown(SDLK_SPACE));
    EXPECT_TRUE(engine.isKeyDown(SDLK_LEFT));
    send(SDLK_LEFT, false);
    // SDLK_LEFT is scancode 80 with bit 30 set: 1073741824 + 80 = 1073741904.
    EXPECT_EQ(engine.log, (Log{"press 32", "press 1073741904", "release 32", "release 1073741904"}));
}

TEST_F(PageInputTest, ASecondPressOfAHeldKeyAndAStrayReleaseChangeNothing)
{
    send('m', true);
    send('m', true);
    // This key was never pressed, so its release must not be heard.
    send('q', false);
    EXPECT_TRUE(engine.isKeyDown('m'));
    send('m', false);
    send('m', false);
    EXPECT_FALSE(engine.isKeyDown('m'));
    EXPECT_EQ(engine.log, (Log{"press 109", "release 109"}));
}

TEST_F(PageInputTest, TheKeyboardsReleaseLeavesThePagesKeyHeld)
{
    send(SDLK_UP, true);
    SDL_Event up{};
    up.type = SDL_KEYUP;
    up.key.keysym.sym = SDLK_UP;
    // The event goes to the engine as the keyboard's own release; the page's hold ends only with a
    // release from the page.
    engine.handleEvent(up);
    EXPECT_TRUE(engine.isKeyDown(SDLK_UP));
}

TEST_F(PageInputTest, OtherUserEventsAreNotThePages)
{
    SDL_Event other{};
    other.type = SDL_USEREVENT;
    other.user.code = 7;
    // User events may come from other code too, so a usable key code in data1 is not enough to
    // make this one the page's.
    other.user.data1 = reinterpret_cast<void*>(static_cast<std::intptr_t>(SDLK_SPACE));
    // A separate PageInput shows the refusal in its return value; the engine's own handling is
    // checked through the log.
    PageInput input(engine);
    EXPECT_FALSE(input.handleEvent(other));
    EXPECT_FALSE(input.holdsKey(SDLK_SPACE));
    engine.handleEvent(other);
    EXPECT_TRUE(engine.log.empty());
}

TEST_F(PageInputTest, TurningAwayIsAWindowLosingTheFocus)
{
    ASSERT_TRUE(PageInput::sendTurnedAway());
    pump();
    EXPECT_EQ(engine.log, (Log{"focus lost"}));
}
} // namespace
