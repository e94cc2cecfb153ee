#pragma once
// The tutorial's notice window ("/UICamera/PanelManager/TutorialPanel/OkPanel"): a message
// line ("msg_text"), one OK button ("msg_ok") and a background ("msgback"). OK and the back
// key hide it, then run the caller's method.
//
// Shown: active at local x 0, y 0, holding the back key; MsgWait shows it without taking the
// back key. Hidden: inactive at y -120. Main thread only.
#include <string>
#include <string_view>

#include "definitions/StrIndex.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

namespace engine {
class UILabel;
}

class OkWindow : public engine::ComponentT<OkWindow, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "OkWindow";
    static constexpr float kHiddenY = -120.0f;

    engine::Handle<engine::UILabel> m_msg;
    engine::Handle<engine::GameObject> m_OkCaller;
    std::string m_OkMethodName;

    OkWindow();
    OkWindow(const OkWindow& other);

    void Awake() override;
    void Start() override;

    void MsgOK(engine::GameObject* caller, std::string okmethod, eStrIndex strindex);
    void MsgOK(engine::GameObject* caller, std::string okmethod, const std::string& msg);
    void MsgWait();
    void MsgOnOff(bool b);
    void OnButtonOK();
    void OnButtonBatang() {}
    void OnEscFunc() { OnButtonOK(); }

    bool IsShown() const;
    const std::string& Text() const;

private:
    void bindMethods();

    bool m_bShownBeforeStart = false;
};
