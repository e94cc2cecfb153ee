// Lays the UI out again when the screen changes: camera fits first, then anchors, so anchors
// measure the fitted views. Anchors that woke since the last pass are placed too.
#include "platform/app/EngineSystem.h"
#include "platform/render/Camera.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/ScreenFit.h"
#include "platform/ui/UIAnchor.h"

namespace engine {
namespace {

class UILayoutSystem : public EngineSystem {
public:
    void Animate(float, float) override {
        const glm::vec2 screen = Camera::ScreenSize();
        const glm::vec4 insets = SafeArea::Insets();
        if (screen == m_Screen && insets == m_Insets) {
            UIAnchor::All().ForEach([](UIAnchor* a) {
                if (a->IsPending()) {
                    a->Resolve();
                }
            });
            return;
        }
        m_Screen = screen;
        m_Insets = insets;
        ScreenFit::All().ForEach([](ScreenFit* f) { f->Apply(); });
        UIAnchor::All().ForEach([](UIAnchor* a) { a->Resolve(); });
    }

private:
    glm::vec2 m_Screen{0.0f};
    glm::vec4 m_Insets{-1.0f};
};

}  // namespace

ENGINE_REGISTER_SYSTEM(UILayoutSystem, 390);

}  // namespace engine
