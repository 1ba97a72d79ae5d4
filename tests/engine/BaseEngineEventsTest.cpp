/*
 * Feeds hand-made SDL events straight into BaseEngine::handleEvent and compares the calls that
 * come out with an expected list. An engine and its objects write every handler call into one
 * shared log, so a single comparison checks which handlers ran, with what arguments and in what
 * order. The cases cover held keys, notifying objects, offering presses for claiming, zoomed
 * coordinates, quitting, and a list that is emptied during a walk. The rule about the first press
 * depends on state that lasts for the whole process, so it is tested in child processes that
 * report through their exit code.
 */
#include "engine/BaseEngine.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/DisplayableObject.h"
#include "engine/FilterPointsScaling.h"
#include "engine/FilterPointsTranslation.h"
#include "support/SdlEvents.h"

namespace
{
using enginetest::OpenEngine;
using enginetest::windowHeight;
using enginetest::windowWidth;
using Log = std::vector<std::string>;

// Formats a logged call. A negative c is left out, so call("engine.motion", 7, 8) gives
// "engine.motion(7,8)", and an empty name gives a bare group such as "(9,10)" to append to another
// call. A third argument that could be negative would vanish from the log.
std::string call(const std::string& name, int a, int b, int c = -1)
{
    std::string text = name + "(" + std::to_string(a) + "," + std::to_string(b);
    if (c >= 0)
        text += "," + std::to_string(c);
    return text + ")";
}

/// An engine that logs every input handler it receives.
class InputEngine : public OpenEngine
{
public:
    void handleKeyPress(int key) override { log.push_back("engine.press " + std::to_string(key)); }
    void handleKeyRelease(int key) override { log.push_back("engine.release " + std::to_string(key)); }
    void handleMouseMotion(int x, int y) override { log.push_back(call("engine.motion", x, y)); }
    void handleButtonPress(int b, int x, int y) override { log.push_back(call("engine.buttonPress", b, x, y)); }
    void handleButtonRelease(int b, int x, int y) override { log.push_back(call("engine.buttonRelease", b, x, y)); }
    void handleRawButtonPress(int b, int x, int y) override { log.push_back(call("engine.rawPress", b, x, y)); }
    void handleRawButtonRelease(int b, int x, int y) override { log.push_back(call("engine.rawRelease", b, x, y)); }
    void handleUnclaimedPress(int b, int sx, int sy, int x, int y) override
    {
        // Two groups are logged: button and window position, then the position after the zoom, as
        // in "engine.unclaimed(1,31,7)(5,3)".
        log.push_back(call("engine.unclaimed", b, sx, sy) + call("", x, y));
    }
    void handleWheel(int dx, int dy, unsigned int mouseId, unsigned int timestamp) override
    {
        // The wheel steps form the first group, the mouse id and timestamp the second.
        log.push_back(call("engine.wheel", dx, dy) + call("", static_cast<int>(mouseId), static_cast<int>(timestamp)));
    }
    // Only the named parameters reach the log. std::to_string prints a float with six decimals, so
    // an x of 0.5 appears as "0.500000".
    void handleFinger(unsigned int type, unsigned int, std::int64_t touchId, std::int64_t fingerId, float x, float,
                      float, float, float pressure) override
    {
        log.push_back("engine.finger " + std::to_string(type) + " " + std::to_string(touchId) + " " +
                      std::to_string(fingerId) + " " + std::to_string(x) + " " + std::to_string(pressure));
    }

    // Objects append here too, which is what makes the order between engine and objects visible.
    Log log;
};

/// An object that logs its handlers and claims presses as it is told to.
class InputObject : public DisplayableObject
{
public:
    // claims is the number of presses this object will accept before it starts to refuse; the
    // default refuses them all.
    InputObject(InputEngine* engine, std::string name, int claims = 0)
        : DisplayableObject(engine, 1, 1, true), name(std::move(name)), claimsLeft(claims)
    {
    }
    void handleKeyPress(int key) override { log().push_back(name + ".press " + std::to_string(key)); }
    void handleKeyRelease(int key) override { log().push_back(name + ".release " + std::to_string(key)); }
    void handleMouseMotion(int x, int y) override { log().push_back(call(name + ".motion", x, y)); }
    void handleButtonPress(int b, int x, int y) override { log().push_back(call(name + ".buttonPress", b, x, y)); }
    void handleButtonRelease(int b, int x, int y) override { log().push_back(call(name + ".buttonRelease", b, x, y)); }
    // The offer is logged before the decision, so refusals show up as well. Each acceptance uses
    // up one claim, which lets a case accept in one walk and refuse in the next.
    bool claimButtonPress(int b, int x, int y) override
    {
        log().push_back(call(name + ".claim", b, x, y));
        if (claimsLeft == 0)
            return false;
        --claimsLeft;
        return true;
    }

private:
    // The cast holds because the constructor takes nothing but an InputEngine.
    Log& log() { return static_cast<InputEngine*>(engine)->log; }

    std::string name;
    int claimsLeft;
};

class EventsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running on an engine without a window.
        ASSERT_EQ(engine.initialise("events", windowWidth, windowHeight, nullptr, 0), 0);
        // Presses here are never at (0, 0), so the first-press rule has nothing to drop.
    }

    // Passes on the engine's answer: true to keep running, false once the program should stop.
    bool send(const SDL_Event& event) { return engine.handleEvent(event); }

    InputEngine engine;
};

TEST_F(EventsTest, HeldKeysFollowKeyDownAndKeyUp)
{
    send(keyEvent(SDL_KEYDOWN, SDLK_UP));
    // SDLK_UP is far larger than 255, so it cannot index the key table itself and has slot 128
    // assigned. Escape, tested below, is 27 and uses its own value.
    EXPECT_EQ(engine.keyStates[128], 1);
    EXPECT_TRUE(engine.isKeyDown(SDLK_UP));
    send(keyEvent(SDL_KEYDOWN, SDLK_UP)); // a repeat
    EXPECT_TRUE(engine.isKeyDown(SDLK_UP));
    EXPECT_FALSE(engine.isKeyDown(SDLK_DOWN));
    send(keyEvent(SDL_KEYUP, SDLK_UP));
    EXPECT_FALSE(engine.isKeyDown(SDLK_UP));
    EXPECT_EQ(engine.keyStates[128], 0);

    send(keyEvent(SDL_KEYDOWN, SDLK_ESCAPE));
    EXPECT_EQ(engine.keyStates[27], 1);
    EXPECT_TRUE(engine.isKeyDown(27));
}

// F5 has a slot of its own, 136, while the audio key and keypad 1 both fall back to slot 0. Keypad
// 1 therefore reads as held without having been pressed, and releasing it also releases the audio
// key; F5 is not touched.
TEST_F(EventsTest, UnmappedKeysShareSlotZero)
{
    send(keyEvent(SDL_KEYDOWN, SDLK_F5));
    send(keyEvent(SDL_KEYDOWN, SDLK_AUDIONEXT));
    EXPECT_EQ(engine.keyStates[136], 1);
    EXPECT_EQ(engine.keyStates[0], 1);
    EXPECT_TRUE(engine.isKeyDown(SDLK_KP_1));

    send(keyEvent(SDL_KEYUP, SDLK_KP_1));
    EXPECT_FALSE(engine.isKeyDown(SDLK_AUDIONEXT));
    EXPECT_TRUE(engine.isKeyDown(SDLK_F5));
}

TEST_F(EventsTest, EngineHearsEventsBeforeTheObjectsAndObjectsOnlyWhenAsked)
{
    engine.addObject(new InputObject(&engine, "a"));
    // An empty slot between the two objects: the walks must step over it and still reach b.
    engine.addObject(nullptr);
    engine.addObject(new InputObject(&engine, "b"));
    const SDL_Event events[] = {keyEvent(SDL_KEYDOWN, 'x'), keyEvent(SDL_KEYUP, 'x'), motionEvent(7, 8),
                                buttonEvent(SDL_MOUSEBUTTONDOWN, 1, 9, 10), buttonEvent(SDL_MOUSEBUTTONUP, 1, 11, 12)};

    for (const SDL_Event& event : events)
        send(event);
    // With both notify flags off the objects hear nothing, yet the engine still gets the unclaimed
    // press, since nobody was asked to claim it.
    EXPECT_EQ(engine.log,
              (Log{"engine.press 120", "engine.release 120", "engine.motion(7,8)", "engine.rawPress(1,9,10)",
                   "engine.buttonPress(1,9,10)", "engine.unclaimed(1,9,10)(9,10)", "engine.rawRelease(1,11,12)",
                   "engine.buttonRelease(1,11,12)"}));

    engine.log.clear();
    engine.setNotifyObjectsOfKeys(true);
    engine.setNotifyObjectsOfMouse(true);
    for (const SDL_Event& event : events)
        send(event);
    EXPECT_EQ(engine.log,
              (Log{"engine.press 120", "a.press 120", "b.press 120", "engine.release 120", "a.release 120",
                   "b.release 120", "engine.motion(7,8)", "a.motion(7,8)", "b.motion(7,8)", "engine.rawPress(1,9,10)",
                   "engine.buttonPress(1,9,10)", "a.buttonPress(1,9,10)", "b.buttonPress(1,9,10)",
                   "engine.unclaimed(1,9,10)(9,10)", "engine.rawRelease(1,11,12)", "engine.buttonRelease(1,11,12)",
                   "a.buttonRelease(1,11,12)", "b.buttonRelease(1,11,12)"}));
    // The three positions are kept apart: the mouse stays at 7 from the motion although the press
    // came at x 9 and the release at x 11.
    EXPECT_EQ(engine.mouseX(), 7);
    EXPECT_EQ(engine.getPressY(), 10);
    EXPECT_EQ(engine.getReleaseX(), 11);
}

TEST_F(EventsTest, PressesAreOfferedToObjectsAsTheFlagsSay)
{
    // asked lists the objects in the order they are offered the press; unclaimed tells whether the
    // engine gets it afterwards.
    struct OfferCase
    {
        const char* name;
        bool bottomFirst, topFirst;
        int claimsA, claimsB;
        Log asked;
        bool unclaimed;
    };
    // A claim ends only the walk it happens in. With both flags on and one claim for a, the bottom
    // walk stops at a, then the top walk asks b and a, who both refuse: a, b, a. One acceptance in
    // either walk is enough to keep the press from being unclaimed.
    const OfferCase cases[] = {
        {"no offers", false, false, 1, 1, {}, true},
        {"top first, both claim: the later one wins", false, true, 1, 1, {"b"}, false},
        {"top first, none claims", false, true, 0, 0, {"b", "a"}, true},
        {"bottom first, first claims", true, false, 1, 1, {"a"}, false},
        {"bottom first, none claims", true, false, 0, 0, {"a", "b"}, true},
        {"both, claimed only in the bottom walk", true, true, 1, 0, {"a", "b", "a"}, false},
        {"both, the later one claims once", true, true, 0, 1, {"a", "b", "b", "a"}, false},
        {"both, the later one claims in both walks", true, true, 0, 2, {"a", "b", "b"}, false},
        {"both, none claims", true, true, 0, 0, {"a", "b", "b", "a"}, true},
    };
    for (const OfferCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case needs fresh objects, because the claims of the previous ones may be used up.
        engine.clearObjectSlots(true);
        engine.emptyObjectSlots();
        engine.addObject(new InputObject(&engine, "a", c.claimsA));
        engine.addObject(new InputObject(&engine, "b", c.claimsB));
        engine.setOfferPressBottomFirst(c.bottomFirst);
        engine.setOfferPressTopFirst(c.topFirst);
        engine.log.clear();

        // The answer is true whether or not an object took the press.
        EXPECT_TRUE(send(buttonEvent(SDL_MOUSEBUTTONDOWN, 3, 40, 50)));
        Log expected = {"engine.rawPress(3,40,50)", "engine.buttonPress(3,40,50)"};
        for (const std::string& name : c.asked)
            expected.push_back(call(name + ".claim", 3, 40, 50));
        if (c.unclaimed)
            expected.push_back("engine.unclaimed(3,40,50)(40,50)");
        EXPECT_EQ(engine.log, expected);
    }
}

TEST_F(EventsTest, ZoomedMousePositionsAreVirtualWhileRawPressesKeepTheWindowPosition)
{
    // The filters are chained: translation passes on to scaling, and scaling to the engine. Window
    // x 31 becomes 31 / 2 = 15, less the offset 10, so 5; y 7 becomes 3. The release at (41, 9)
    // becomes (10, 4) in the same way.
    FilterPointsScaling scaling(2, 2, 1, 1, &engine);
    FilterPointsTranslation translation(10, 0, &scaling);
    engine.foregroundSurface()->setFilter(&translation);

    send(motionEvent(31, 7));
    send(buttonEvent(SDL_MOUSEBUTTONDOWN, 1, 31, 7));
    send(buttonEvent(SDL_MOUSEBUTTONUP, 1, 41, 9));
    EXPECT_EQ(engine.mouseX(), 5);
    EXPECT_EQ(engine.mouseY(), 3);
    EXPECT_EQ(engine.log,
              (Log{"engine.motion(5,3)", "engine.rawPress(1,31,7)", "engine.buttonPress(1,5,3)",
                   "engine.unclaimed(1,31,7)(5,3)", "engine.rawRelease(1,41,9)", "engine.buttonRelease(1,10,4)"}));
    // Both filters are locals and the engine outlives them, so the surface must stop pointing at
    // them before the test ends.
    engine.foregroundSurface()->setFilter(&engine);
}

TEST_F(EventsTest, QuitIsTheOnlyEventThatStopsTheProgram)
{
    SDL_Event event{};
    event.type = SDL_QUIT;
    EXPECT_FALSE(send(event));

    for (Uint32 type :
         {Uint32(SDL_WINDOWEVENT), Uint32(SDL_TEXTINPUT), Uint32(SDL_USEREVENT), Uint32(SDL_JOYAXISMOTION)})
    {
        SCOPED_TRACE(type);
        SDL_Event other{};
        other.type = type;
        EXPECT_TRUE(send(other));
    }
    // Neither the quit nor the other four types may reach a handler that logs.
    EXPECT_TRUE(engine.log.empty());
}

TEST_F(EventsTest, WheelAndFingerEventsReachTheirHandlers)
{
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.x = -1;
    wheel.wheel.y = 2;
    wheel.wheel.which = 3;
    wheel.wheel.timestamp = 4;
    EXPECT_TRUE(send(wheel));

    SDL_Event finger{};
    finger.type = SDL_FINGERMOTION;
    finger.tfinger.touchId = 7;
    finger.tfinger.fingerId = 8;
    finger.tfinger.x = 0.5f;
    finger.tfinger.pressure = 0.25f;
    EXPECT_TRUE(send(finger));

    EXPECT_EQ(engine.log, (Log{"engine.wheel(-1,2)(3,4)",
                               "engine.finger " + std::to_string(SDL_FINGERMOTION) + " 7 8 0.500000 0.250000"}));
}

// The first object takes everything out of the list while the engine is still walking it. The walk
// has to notice and stop, so second never hears the key.
TEST_F(EventsTest, ObjectThatEmptiesTheListDuringAKeyWalkEndsTheWalkSafely)
{
    struct Clearing : InputObject
    {
        using InputObject::InputObject;
        void handleKeyPress(int key) override
        {
            InputObject::handleKeyPress(key);
            // With false the objects are dropped but not deleted. The one whose handler is running
            // must survive until it returns, and the test deletes both itself afterwards.
            engine->clearObjectSlots(false);
            engine->emptyObjectSlots();
        }
    };
    auto* first = new Clearing(&engine, "first");
    auto* second = new InputObject(&engine, "second");
    engine.addObject(first);
    engine.addObject(second);
    engine.setNotifyObjectsOfKeys(true);
    send(keyEvent(SDL_KEYDOWN, 'k'));
    EXPECT_EQ(engine.log, (Log{"engine.press 107", "first.press 107"}));
    delete first;
    delete second;
}

// The first press of the process at (0, 0) is dropped; each case runs in a fresh process of its own.
int firstPressChild(const std::vector<std::pair<int, int>>& presses)
{
    InputEngine engine;
    // Two presses give results from 0 to 3, so 90 cannot be mistaken for one of them.
    if (engine.initialise("first press", windowWidth, windowHeight, nullptr, 0) != 0)
        return 90;
    int dispatched = 0;
    for (const auto& [x, y] : presses)
    {
        const size_t before = engine.log.size();
        engine.handleEvent(buttonEvent(SDL_MOUSEBUTTONDOWN, 1, x, y));
        // Shifts the earlier results up by one bit and adds the new one: two dispatched presses
        // give 1, then 1 * 2 + 1 = 3. A press counts as dispatched if it made the log grow.
        dispatched = dispatched * 2 + (engine.log.size() > before ? 1 : 0);
    }
    return dispatched;
}

TEST(FirstPressRule, DropsOnlyTheVeryFirstPressAtTheOrigin)
{
    // The threadsafe style runs the test program again for each child instead of only forking it,
    // so presses sent by earlier tests have not already used up the rule.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Bits, first press highest: 0b01 means the first was dropped and the second dispatched.
    EXPECT_EXIT(std::_Exit(firstPressChild({{0, 0}, {0, 0}})), testing::ExitedWithCode(0b01), "");
    // A first press anywhere else uses up the rule, and the later one at the origin goes through.
    EXPECT_EXIT(std::_Exit(firstPressChild({{5, 5}, {0, 0}})), testing::ExitedWithCode(0b11), "");
    // Both coordinates have to be 0: a first press at (0, 7) is dispatched.
    EXPECT_EXIT(std::_Exit(firstPressChild({{0, 7}, {0, 0}})), testing::ExitedWithCode(0b11), "");
}
} // namespace
