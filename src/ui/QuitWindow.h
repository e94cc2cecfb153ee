#pragma once
// The title scene's question whether to leave the game: message line ("msg_text"), OK
// ("msg_c_1"), which loads "SceneEnd", and Cancel ("msg_c_2"). The back key cancels.
// Shown: active at local y 0, holding the back key. Hidden: inactive at y -240.
// Main thread only.
#include <string_view>

#include "platform/core/Behaviour.h"

class QuitWindow : public engine::ComponentT<QuitWindow, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "QuitWindow";
    static constexpr float kHiddenY = -240.0f;

    QuitWindow();
    QuitWindow(const QuitWindow& other);

    void Start() override;

    void MsgOnOff(bool b);
    void OnButtonOK();
    void OnButtonCancel();
    void OnButtonBatang() {}
    void OnEscFunc() { OnButtonCancel(); }

    bool IsShown() const;

private:
    void bindMethods();

    bool m_bShownBeforeStart = false;
};
