// The UI step of the frame: clicks from the pointer, then panel transitions.
//
// A click is a press and a release on the same control, found by a ray from the topmost active
// camera that sees the UI layer and has a UI collider under the pointer. Any UI collider takes
// the touch, so a full-screen background swallows it for what lies behind.
#include "platform/app/EngineSystem.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIPanel.h"

namespace engine {

namespace {

constexpr uint32_t kUIMask = 1u << UIControl::kUILayer;

// The control under the pointer, or nullptr (no UI collider there, or one that is no control).
UIControl* ControlAt(const glm::vec2& pixel) {
    const std::vector<Camera*> cameras = Camera::ActiveCameras();
    for (auto it = cameras.rbegin(); it != cameras.rend(); ++it) {
        Camera* cam = *it;
        const uint32_t mask = cam->CullingMask() & kUIMask;
        if (mask == 0) {
            continue;
        }
        RaycastHit hit;
        if (Physics::Raycast(cam->ScreenPointToRay(pixel),
                             cam->FarClipPlane() - cam->NearClipPlane(), mask, hit)) {
            return hit.gameObject ? hit.gameObject->GetComponent<UIControl>() : nullptr;
        }
    }
    return nullptr;
}

class UISystem : public EngineSystem {
public:
    void Animate(float gameDt, float realDt) override {
        DispatchClicks();
        UIPanel::All().ForEach([&](UIPanel* p) { p->Advance(gameDt, realDt); });
    }
    void Shutdown() override { m_Pressed.Reset(); }

private:
    void DispatchClicks() {
        if (Input::PointerDown()) {
            m_Pressed = ControlAt(Input::PointerPosition());
        }
        if (Input::PointerUp()) {
            UIControl* pressed = m_Pressed.Get();
            m_Pressed.Reset();
            if (pressed && ControlAt(Input::PointerPosition()) == pressed) {
                pressed->Click();
            }
        }
    }

    Handle<UIControl> m_Pressed;
};

}  // namespace

ENGINE_REGISTER_SYSTEM(UISystem, 400);

}  // namespace engine
