// A window on SDL's dummy video driver, fed with SDL events as a desktop would send them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/backend/display.h"
#include "engine/testing/headless_world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"

namespace {

using engine::backend::Display;

// Drives a real display and a headless world together, so that synthetic SDL events travel the
// whole path from SDL's queue through the display into the engine's input and on to UI components.
// Tests queue events first, and nothing sees them until a frame polls the queue and then steps the
// world. Checks on input state therefore describe the latest frame only. SDL's queue is shared by
// the whole process, not owned by the fixture.
class WindowInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Must come before the window opens, as SDL picks its video driver when video starts; the
        // 1 overrides a value already in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::string error;
        display = Display::OpenWindow("test", 540, 960, &error);
        // A fatal failure here makes gtest skip the test body, so no test runs with a null
        // display.
        ASSERT_TRUE(display) << error;
        display->Attach(headless.world());
    }

    // A button of 200 x 100 canvas units whose centre is at canvas (200, -400): window pixels
    // (370, 680) from the top left.
    engine::Button& MakeButton() {
        engine::GameObject& canvas = headless.world().CreateObject("Canvas");
        canvas.transform.localScale = {1 / 192.0f, 1 / 192.0f, 1 / 192.0f};
        canvas.AddComponent<engine::Canvas>();
        engine::GameObject& obj = headless.world().CreateObject("Button", &canvas);
        // One canvas unit comes out as half a window pixel, and y runs downwards in the window:
        // 270 + 200 / 2 = 370 and 480 + 400 / 2 = 680.
        obj.transform.localPosition = {200, -400};
        obj.transform.size = {200, 100};
        obj.AddComponent<engine::Image>();
        return *obj.AddComponent<engine::Button>();
    }

    // SDL copies the event into its queue, so a local is enough. A result of 0 means an event
    // filter dropped it, which fails here too.
    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    void Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        Push(e);
    }
    // SDL gives finger positions as fractions of the window, from 0 to 1, not as pixels.
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
    // Polling comes first so that the step already works on this frame's events.
    void Frame() {
        ASSERT_TRUE(display->PollEvents());
        headless.Step();
    }

    engine::testing::HeadlessWorld headless;
    // Declared after the world, so it is destroyed first, while the world it is attached to still
    // exists.
    std::unique_ptr<Display> display;
};

TEST_F(WindowInputTest, MouseClickIsATouchOfFingerZeroThatPressesTheButton) {
    int clicks = 0;
    MakeButton().onClick.AddListener([&] { ++clicks; });
    Mouse(SDL_MOUSEBUTTONDOWN, 370, 680);
    Frame();
    ASSERT_EQ(engine::Input::touchCount(), 1);
    EXPECT_EQ(engine::Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Began);
    // Engine positions count y from the bottom edge: 960 - 680 = 280.
    EXPECT_EQ(engine::Input::GetTouch(0).position, engine::Vec2(370, 960 - 680));
    EXPECT_TRUE(engine::Input::GetMouseButtonDown(0));
    Mouse(SDL_MOUSEBUTTONUP, 370, 680);
    Frame();
    EXPECT_EQ(clicks, 1);
    // A lifted touch stays listed for the frame in which it ended.
    EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Ended);

    // Pressed on the button, released beside it: no click.
    Mouse(SDL_MOUSEBUTTONDOWN, 370, 680);
    Frame();
    Mouse(SDL_MOUSEBUTTONUP, 100, 100);
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(WindowInputTest, FingersArePassedThroughWithIdsFromOne) {
    int clicks = 0;
    MakeButton().onClick.AddListener([&] { ++clicks; });
    Finger(SDL_FINGERDOWN, 9001, 370 / 540.0f, 680 / 960.0f);
    // Lands at pixel (54, 96), well off the button, so it adds no click.
    Finger(SDL_FINGERDOWN, 42, 0.1f, 0.1f);
    Frame();
    ASSERT_EQ(engine::Input::touchCount(), 2);
    EXPECT_EQ(engine::Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(engine::Input::GetTouch(1).fingerId, 2);
    EXPECT_TRUE(engine::Input::GetMouseButtonDown(0));  // the first finger works the mouse button
    EXPECT_NEAR(engine::Input::GetTouch(0).position.x, 370, 0.01);
    EXPECT_NEAR(engine::Input::GetTouch(0).position.y, 280, 0.01);
    Finger(SDL_FINGERUP, 9001, 370 / 540.0f, 680 / 960.0f);
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(engine::Input::GetMouseButtonUp(0));
    // One more frame lets the ended touch drop out of the list.
    Frame();
    // The first finger's id is free again; the second keeps its own.
    Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
    Frame();
    ASSERT_EQ(engine::Input::touchCount(), 2);
    // The finger still down moves up to index 0 and the new one follows it, so index and id now
    // differ.
    EXPECT_EQ(engine::Input::GetTouch(0).fingerId, 2);
    EXPECT_EQ(engine::Input::GetTouch(1).fingerId, 1);
}

TEST_F(WindowInputTest, TypedTextWithBackspaceAndEnterReachesTheFocusedField) {
    engine::GameObject& canvas = headless.world().CreateObject("Canvas");
    canvas.transform.localScale = {1 / 192.0f, 1 / 192.0f, 1 / 192.0f};
    engine::GameObject& obj = headless.world().CreateObject("Field", &canvas);
    obj.transform.size = {600, 120};
    obj.AddComponent<engine::Image>();
    auto* field = obj.AddComponent<engine::InputField>();
    std::string submitted;
    field->onEndEdit.AddListener([&](const std::string& t) { submitted = t; });
    // The field keeps its default position, the window's centre; a full click there gives it
    // focus.
    Mouse(SDL_MOUSEBUTTONDOWN, 270, 480);
    Frame();
    Mouse(SDL_MOUSEBUTTONUP, 270, 480);
    Frame();
    ASSERT_TRUE(field->isFocused());

    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, "سلامx", sizeof(e.text.text));
    Push(e);
    SDL_Event back{};
    back.type = SDL_KEYDOWN;
    back.key.keysym.sym = SDLK_BACKSPACE;
    Push(back);
    // Text and backspace arrive in the same frame, so their queue order matters: the backspace
    // takes off only the x.
    Frame();
    EXPECT_EQ(field->text(), "سلام");
    SDL_Event enter{};
    enter.type = SDL_KEYDOWN;
    enter.key.keysym.sym = SDLK_RETURN;
    Push(enter);
    Frame();
    EXPECT_EQ(submitted, "سلام");
    EXPECT_FALSE(field->isFocused());
}

TEST_F(WindowInputTest, ClosingTheWindowEndsTheEventLoop) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    Push(e);
    // Polls directly because Frame would fail on the false expected here.
    EXPECT_FALSE(display->PollEvents());
}

}  // namespace
