// The UI step of the frame: clicks from the pointer, then panel transitions.
#include "platform/app/EngineSystem.h"
#include "platform/ui/UIPanel.h"

namespace engine {

namespace {

class UISystem : public EngineSystem {
public:
    void Animate(float gameDt, float realDt) override {
        UIPanel::All().ForEach([&](UIPanel* p) { p->Advance(gameDt, realDt); });
    }
};

}  // namespace

ENGINE_REGISTER_SYSTEM(UISystem, 400);

}  // namespace engine
