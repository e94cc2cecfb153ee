#pragma once
// The title's notice of the coins that came back while the game was closed. CheckFirst (the
// title, when it is shown) takes the profile's count once and resets it, so the notice never
// comes twice for the same coins; a second later the window comes in with its panel's show
// transition. The coins themselves were added by the profile when it loaded.
//
// Children: "title" (pulsing between StartColor and EndColor), "msg1" (the count), "msg_ok"
// (closes the notice). Scene fields: "StartColor", "EndColor". Main thread only.
#include <glm/glm.hpp>
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"

namespace engine {
class UILabel;
}

class MemoWindow : public engine::ComponentT<MemoWindow, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "MemoWindow";
    static constexpr float kShowDelay = 1.0f;

    engine::Handle<engine::UILabel> m_title;
    glm::vec4 StartColor{1.0f, 0.85f, 0.2f, 1.0f};
    glm::vec4 EndColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_bDir = true;
    float m_fDeltaTime = 0.0f;

    MemoWindow();
    MemoWindow(const MemoWindow& other);

    void Fields(engine::FieldVisitor& v) override;
    void Start() override;
    void Update() override;

    void CheckFirst();
    void CallTodayCharge();
    void OnButtonOK();

private:
    void bindMethods();
    void findTitle();

    bool m_bNoticeUp = false;
};
