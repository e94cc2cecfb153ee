#pragma once
// What the player's hands did this frame: the primary pointer (mouse or first touch) and the
// back key. Backends (window, script, null) write it at the start of the frame; scripts read
// it. Main thread only.
#include <glm/glm.hpp>

namespace engine {

class Input {
public:
    // Pointer held down this frame, and where (screen pixels, origin bottom-left).
    static bool PointerHeld() { return s_PointerHeld; }
    static bool PointerDown() { return s_PointerHeld && !s_PointerHeldLastFrame; }
    static bool PointerUp() { return !s_PointerHeld && s_PointerHeldLastFrame; }
    static glm::vec2 PointerPosition() { return s_PointerPosition; }
    // The back key went down this frame.
    static bool BackKeyPressed() { return s_BackPressed; }
    static bool MultiTouchEnabled() { return s_MultiTouch; }
    static void SetMultiTouchEnabled(bool enabled) { s_MultiTouch = enabled; }

    // Backend side: called once per frame before anything reads.
    static void BeginFrame() {
        s_PointerHeldLastFrame = s_PointerHeld;
        s_BackPressed = false;
    }
    static void SetPointer(bool held, glm::vec2 position) {
        s_PointerHeld = held;
        s_PointerPosition = position;
    }
    static void PressBackKey() { s_BackPressed = true; }
    static void Reset() {
        s_PointerHeld = s_PointerHeldLastFrame = s_BackPressed = false;
        s_PointerPosition = glm::vec2(0.0f);
    }

private:
    static inline bool s_PointerHeld = false;
    static inline bool s_PointerHeldLastFrame = false;
    static inline bool s_BackPressed = false;
    static inline bool s_MultiTouch = true;
    static inline glm::vec2 s_PointerPosition{0.0f};
};

}  // namespace engine
