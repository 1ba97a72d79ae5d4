/*
 * Sends mouse events through BaseEngine::handleEvent and checks which picture objects move, what
 * they draw and how they cope with a picture that can't be loaded. The parameterised tests run
 * over several kinds of object placed at the same spot, where a flag says whether a drag should
 * move them. Each object is made from a file in the temporary folder and handed to the engine,
 * which passes it the events and paints it with the frame. The remaining tests look at
 * DragableImageObject by itself.
 */
#include "display/DragableImageObject.h"

#include <functional>

#include <gtest/gtest.h>

#include "DisplayTestSupport.h"
#include "display/GameImageObject.h"
#include "display/MappableImageObject.h"
#include "support/SdlEvents.h"

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace
{
using ObjectMaker = std::function<DisplayableObject*(BaseEngine*, const std::string& url)>;

// The factory hides the different constructor arguments, so each test can treat the object as a
// plain DisplayableObject.
struct KindCase
{
    const char* label;
    ObjectMaker make; // places the picture's top-left at (50, 40)
    bool draggable;
};

void PrintTo(const KindCase& kind, std::ostream* out)
{
    *out << kind.label;
}

const KindCase kinds[] = {
    {"DragableImageObject",
     [](BaseEngine* engine, const std::string& url) {
         return new DragableImageObject(50, 40, engine, url, true, true);
     },
     true},
    {"MappableImageObject",
     [](BaseEngine* engine, const std::string& url) {
         return new MappableImageObject(nullptr, 50, 40, engine, url, true, true);
     },
     true},
    {"DraggableGameImageObject",
     [](BaseEngine* engine, const std::string& url) {
         // This kind and the next differ in the seventh argument alone, which decides whether the
         // object can be dragged.
         return new GameImageObject(engine, url, 50, 40, false, 0, true, true, true);
     },
     true},
    {"FixedGameImageObject",
     [](BaseEngine* engine, const std::string& url) {
         return new GameImageObject(engine, url, 50, 40, false, 0, false, true, true);
     },
     false},
};

class ImageObjectKindTest : public EngineTest, public testing::WithParamInterface<KindCase>
{
protected:
    void SetUp() override
    {
        // The base set-up must run first: it enters the temporary folder that the picture is
        // written to.
        EngineTest::SetUp();
        ASSERT_TRUE(writePng("square.png", 20, 20, distinctColour));
    }

    // The engine's list owns the object, as it does in the game.
    DisplayableObject* addToEngine(const std::string& url)
    {
        DisplayableObject* object = GetParam().make(engine.get(), url);
        engine->addObject(object);
        return object;
    }

    // The engine must report each event as handled, even one that moves nothing, such as a motion
    // after the release.
    void send(const SDL_Event& event) { ASSERT_TRUE(engine->handleEvent(event)); }
};

TEST_P(ImageObjectKindTest, DragFollowsTheMouseFromThePressUntilTheRelease)
{
    DisplayableObject* object = addToEngine("square.png");
    const bool draggable = GetParam().draggable;

    send(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 55, 45));
    // Clears the pending redraw between press and motion, so that the check further down sees just
    // the redraw asked for by the move.
    engine->refreshScreen();
    send(motionEvent(75, 40));
    // The mouse went from (55, 45) to (75, 40), a step of +20 and -5, so the corner goes from (50,
    // 40) to (70, 35). The point that was grabbed stays under the mouse.
    EXPECT_EQ(object->getPosX(), draggable ? 70 : 50);
    EXPECT_EQ(object->getPosY(), draggable ? 35 : 40);
    EXPECT_EQ(engine->isRedrawPending(), draggable);

    send(buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 75, 40));
    send(motionEvent(200, 200));
    EXPECT_EQ(object->getPosX(), draggable ? 70 : 50);
    EXPECT_EQ(object->getPosY(), draggable ? 35 : 40);
}

TEST_P(ImageObjectKindTest, PressOutsideThePictureStartsNoDrag)
{
    DisplayableObject* object = addToEngine("square.png");
    // Just past the right and bottom edges of the 20 x 20 box at (50, 40).
    for (const auto& [x, y] : {std::pair{70, 45}, {55, 60}, {49, 45}}) {
        // The box covers columns 50 to 69 and rows 40 to 59, so 70 and 60 are the first positions
        // outside, and 49 is one column to its left. Each round ends with a release, so no press
        // carries over to the next.
        send(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y));
        send(motionEvent(x + 30, y + 30));
        send(buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x + 30, y + 30));
        EXPECT_EQ(object->getPosX(), 50) << "press at " << x << "," << y;
        EXPECT_EQ(object->getPosY(), 40) << "press at " << x << "," << y;
    }
}

TEST_P(ImageObjectKindTest, MissingPictureDrawsNothingTakesNoSpaceAndTheGameGoesOn)
{
    // The capture spans both making and adding the object, and reading it back ends it, so a
    // second capture can start later.
    CaptureStdout();
    DisplayableObject* missing = addToEngine("missing.png");
    EXPECT_NE(GetCapturedStdout().find("Failed to load image missing.png"), std::string::npos);
    DisplayableObject* present = addToEngine("square.png");
    present->placeTopLeft(300, 300);

    EXPECT_EQ(missing->getDrawWidth(), 0);
    EXPECT_EQ(missing->getDrawHeight(), 0);
    // A box of no size holds no point, not even its own corner, which is why the press below
    // starts no drag.
    EXPECT_FALSE(missing->containsPoint(50, 40));

    send(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 50, 40));
    send(motionEvent(90, 90));
    send(buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 90, 90));
    EXPECT_EQ(missing->getPosX(), 50);

    // The failed load was reported when the object was added; painting a frame must not report it
    // again.
    CaptureStdout();
    engine->refreshScreen();
    EXPECT_EQ(GetCapturedStdout(), "");
    // The frame shows the background where the missing picture would be, and the other object.
    const int background = pixel(0, 0);
    // The region takes in both the missing picture's place at (50, 40) and (90, 90), where a drag
    // would have put it, but stays clear of the other object at (300, 300).
    for (int y = 30; y < 150; ++y)
        for (int x = 40; x < 150; ++x)
            ASSERT_EQ(pixel(x, y), background) << "at " << x << "," << y;
    EXPECT_EQ(pixel(305, 306), static_cast<int>(distinctColour(5, 6) & 0xFFFFFF));
}

INSTANTIATE_TEST_SUITE_P(Kinds, ImageObjectKindTest, testing::ValuesIn(kinds),
                         [](const testing::TestParamInfo<KindCase>& info) { return info.param.label; });

class DragableImageObjectTest : public EngineTest
{
};

TEST_F(DragableImageObjectTest, PaintsWithTheBottomRightColourTransparent)
{
    // A white diagonal on magenta; the bottom-right pixel is magenta.
    ASSERT_TRUE(writePng("mine.png", 4, 3, [](int x, int y) { return x == y ? 0xFFFFFFFFu : 0xFFFF00FFu; }));
    // This object lives on the stack and is not added to the engine, whose list would take
    // ownership of it, so it is painted by a direct call.
    DragableImageObject mine(10, 10, engine.get(), "mine.png", true, true);
    mine.paint();
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(pixel(10 + x, 10 + y), x == y ? 0xFFFFFF : static_cast<int>(untouched)) << "at " << x << "," << y;
}

TEST_F(DragableImageObjectTest, MakingAnImageObjectTurnsOnMouseEventsForObjects)
{
    ASSERT_TRUE(writePng("square.png", 20, 20, distinctColour));
    // Without the engine passing the mouse on, no object could ever be dragged.
    auto* object = new DragableImageObject(50, 40, engine.get(), "square.png", true, true);
    engine->addObject(object);
    ASSERT_TRUE(engine->handleEvent(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 55, 45)));
    EXPECT_TRUE(object->isDragging());
}
} // namespace
