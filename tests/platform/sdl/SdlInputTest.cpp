// Synthesized SDL events through the input backend. Needs SDL's event queue only: the dummy
// video driver, no display.
#include "platform/sdl/SdlInput.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/input/Input.h"

using namespace engine;

namespace {

// Logical 1080x1920 in a 540x1080 window: scale 0.5, the picture 540x960 with 60-unit bars
// above and below.
constexpr int kLogicalW = 1080, kLogicalH = 1920, kWindowW = 540, kWindowH = 1080;

// SDL is started once for the suite, while each test gets an empty queue, a reset Input and a new
// SdlInput, so no held pointer or pause carries over.
class SdlInputTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Has to be set before SDL starts, since SDL picks its driver from the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    }
    static void TearDownTestSuite() { SDL_Quit(); }
    void SetUp() override {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        Input::Reset();
        m_Input = std::make_unique<SdlInput>(kLogicalW, kLogicalH, kWindowW, kWindowH);
    }

    // One frame as the tests see it: BeginFrame comes before Poll, so the one-frame flags that
    // Poll raises are still up when the test looks. The events start out fresh, so a pause or quit
    // is not reported twice.
    AppEvents Frame() {
        Input::BeginFrame();
        AppEvents events;
        m_Input->Poll(events);
        return events;
    }
    // SDL copies the event into its queue, so a local one will do. A result of 1 means queued; 0
    // means filtered out and a negative value is an error.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static void Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, so the coordinates must go into the member that matches the type.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        Push(e);
    }
    // Finger positions are fractions of the window from 0 to 1, not window units as for the mouse.
    static void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
    static void Key(SDL_Scancode code, int repeat = 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = code;
        e.key.repeat = static_cast<Uint8>(repeat);
        Push(e);
    }
    // For a size change, data1 and data2 carry the new width and height; the other window events
    // here leave them 0.
    static void Window(SDL_WindowEventID id, int data1 = 0, int data2 = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(id);
        e.window.data1 = data1;
        e.window.data2 = data2;
        Push(e);
    }

    std::unique_ptr<SdlInput> m_Input;
};

TEST_F(SdlInputTest, MouseMapsToLogicalPixelsFromBottomLeft) {
    // x is 270 / 0.5 = 540. y is 120 - 60 = 60 units below the picture's top, so 120 logical
    // pixels down, which counted from the bottom is 1800.
    Mouse(SDL_MOUSEBUTTONDOWN, 270, 120);  // picture top is at y = 60
    Frame();
    EXPECT_TRUE(Input::PointerHeld());
    EXPECT_TRUE(Input::PointerDown());
    EXPECT_FLOAT_EQ(Input::PointerPosition().x, 540.0f);
    EXPECT_FLOAT_EQ(Input::PointerPosition().y, 1920.0f - 120.0f);

    // 1020 is the upper bar of 60 plus the picture's 960, so this is logical y = 0. The button
    // stays held, but its press belongs to the earlier frame.
    Mouse(SDL_MOUSEMOTION, 0, 1020);  // picture's lower-left corner
    Frame();
    EXPECT_TRUE(Input::PointerHeld());
    EXPECT_FALSE(Input::PointerDown());
    EXPECT_FLOAT_EQ(Input::PointerPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(Input::PointerPosition().y, 0.0f);

    Mouse(SDL_MOUSEBUTTONUP, 0, 1020);
    Frame();
    EXPECT_FALSE(Input::PointerHeld());
    EXPECT_TRUE(Input::PointerUp());
}

TEST_F(SdlInputTest, TapWithinOneFrameIsHeldForThatFrame) {
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 500);
    Mouse(SDL_MOUSEBUTTONUP, 100, 500);
    // Both events arrive in one poll. The release is kept for the next frame, otherwise code that
    // looks at the held state once a frame would miss the tap.
    Frame();
    EXPECT_TRUE(Input::PointerDown());
    Frame();
    EXPECT_FALSE(Input::PointerHeld());
    EXPECT_TRUE(Input::PointerUp());
}

TEST_F(SdlInputTest, FirstFingerIsThePointerAndMouseCopiesOfTouchesAreIgnored) {
    // The fraction is of the whole window, bars included: 0.5 * 1080 - 60 = 480 units into the
    // picture, which is 960 logical pixels.
    Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
    SDL_Event copy{};
    copy.type = SDL_MOUSEBUTTONDOWN;
    // SDL marks the mouse events it makes from touches with this id. Taking this one as well would
    // pull the pointer to (10, 10).
    copy.button.which = SDL_TOUCH_MOUSEID;
    copy.button.button = SDL_BUTTON_LEFT;
    copy.button.x = 10;
    copy.button.y = 10;
    Push(copy);
    Frame();
    EXPECT_TRUE(Input::PointerHeld());
    EXPECT_FLOAT_EQ(Input::PointerPosition().x, 540.0f);
    EXPECT_FLOAT_EQ(Input::PointerPosition().y, 960.0f);

    // A second finger neither moves nor releases the pointer.
    Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f);
    // Ids, not order of arrival, tell the fingers apart: finger 7 still holds the pointer when 8
    // lifts.
    Finger(SDL_FINGERUP, 8, 0.1f, 0.1f);
    Frame();
    EXPECT_TRUE(Input::PointerHeld());
    EXPECT_FLOAT_EQ(Input::PointerPosition().x, 540.0f);

    Finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f);
    Frame();
    // 0.25 of 540 is 135 window units, and at scale 0.5 each is two logical pixels, so 270.
    EXPECT_FLOAT_EQ(Input::PointerPosition().x, 0.25f * kWindowW * 2.0f);
    Finger(SDL_FINGERUP, 7, 0.25f, 0.5f);
    Frame();
    EXPECT_FALSE(Input::PointerHeld());
}

TEST_F(SdlInputTest, BackKeys) {
    const SDL_Scancode backs[] = {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_AC_BACK,
                                  SDL_SCANCODE_BACKSPACE};
    for (SDL_Scancode code : backs) {
        Key(code);
        Frame();
        EXPECT_TRUE(Input::BackKeyPressed()) << SDL_GetScancodeName(code);
        Frame();
        EXPECT_FALSE(Input::BackKeyPressed()) << "one press, one frame";
    }
    // Neither a repeat nor an ordinary key may raise the flag, so both can share one frame.
    Key(SDL_SCANCODE_ESCAPE, 1);  // auto-repeat of a held key
    Key(SDL_SCANCODE_A);
    Frame();
    EXPECT_FALSE(Input::BackKeyPressed());
}

TEST_F(SdlInputTest, WindowStateBecomesPauseResumeAndQuit) {
    Window(SDL_WINDOWEVENT_MINIMIZED);
    Window(SDL_WINDOWEVENT_FOCUS_LOST);  // comes with the minimise: still one pause
    AppEvents e = Frame();
    EXPECT_TRUE(e.pause);
    EXPECT_FALSE(e.resume);

    // Two events again, but one return: the first ends the pause and the second finds nothing left
    // to resume.
    Window(SDL_WINDOWEVENT_RESTORED);
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    e = Frame();
    EXPECT_FALSE(e.pause);
    EXPECT_TRUE(e.resume);

    // Away and back within one frame: both, pause first (the engine's order).
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    e = Frame();
    EXPECT_TRUE(e.pause);
    EXPECT_TRUE(e.resume);

    Window(SDL_WINDOWEVENT_FOCUS_GAINED);  // already running: nothing
    e = Frame();
    EXPECT_FALSE(e.pause || e.resume || e.quit);

    // Closing the window and SDL's own quit event are polled in separate frames, so each is shown
    // to be enough alone.
    Window(SDL_WINDOWEVENT_CLOSE);
    EXPECT_TRUE(Frame().quit);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    EXPECT_TRUE(Frame().quit);
}

TEST_F(SdlInputTest, PauseReleasesAHeldPointer) {
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 500);
    Frame();
    ASSERT_TRUE(Input::PointerHeld());
    // No button-up is sent, as a release made outside the window may never arrive. Losing focus
    // has to let go of the pointer itself, or it would stay held after the return.
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Frame();
    EXPECT_FALSE(Input::PointerHeld());
}

TEST_F(SdlInputTest, ResizeChangesTheMapping) {
    // Queue order matters: the resize is handled before the press in the same poll. At scale 1
    // without bars, the window's top right corner is (1080, 1920); the old scale of 0.5 would give
    // x = 2160.
    Window(SDL_WINDOWEVENT_SIZE_CHANGED, 1080, 1920);  // now one window unit per pixel
    Mouse(SDL_MOUSEBUTTONDOWN, 1080, 0);
    Frame();
    EXPECT_FLOAT_EQ(Input::PointerPosition().x, 1080.0f);
    EXPECT_FLOAT_EQ(Input::PointerPosition().y, 1920.0f);
}

}  // namespace
