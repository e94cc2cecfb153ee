#pragma once
// The one-line message of the play panel ("t_msg"): SetText shows a line that goes away by
// itself 1.2 s of game time later (a new line replaces it and starts the wait again). While
// time is stopped the line stays. Main thread only.
#include <string>
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"

namespace engine {
class UILabel;
}

class MsgScript : public engine::ComponentT<MsgScript, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "MsgScript";
    static constexpr float kShowSeconds = 1.2f;

    bool m_bShow = false;
    float m_fUpdateTime = 0.0f;
    engine::Handle<engine::UILabel> m_text;

    void Awake() override;
    void Start() override;
    void Update() override;

    void SetText(const std::string& text);
    // Hides the object when no line is up (the field's return to play).
    void ChangeStatus();
    const std::string& Text() const;
};
