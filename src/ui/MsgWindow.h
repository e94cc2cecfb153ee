#pragma once
// The modal question window of the game and tutorial scenes ("/UICamera/PanelManager/MsgPanel"):
// a message line, OK ("msg_c_1") and Cancel ("msg_c_2") and a background ("msgback") that
// swallows touches. A caller gives an object and method names; the answer runs that method on
// the object's scripts after the window has hidden itself and given the back key back, so an
// answer may open the window again at once.
//
// Shown: active, at local y 0, holding the back key. Hidden: inactive, at y -120. A caller
// that is gone by the time of the answer receives nothing. Main thread only.
#include <string>
#include <string_view>

#include "definitions/StrIndex.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

namespace engine {
class UILabel;
}

class MsgWindow : public engine::ComponentT<MsgWindow, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "MsgWindow";
    static constexpr float kShownY = 0.0f;
    static constexpr float kHiddenY = -120.0f;
    static constexpr float kOkX = 0.0f;        // OK alone, in the middle
    static constexpr float kOkPairX = -10.0f;  // OK beside Cancel

    engine::Handle<engine::GameObject> m_ok;
    engine::Handle<engine::GameObject> m_cancel;
    engine::Handle<engine::UILabel> m_msg;
    engine::Handle<engine::GameObject> m_OkCaller;
    std::string m_OkMethodName;
    engine::Handle<engine::GameObject> m_CancelCaller;
    std::string m_CancelMethodName;

    MsgWindow();
    MsgWindow(const MsgWindow& other);

    void Awake() override;
    void Start() override;

    void MsgOKCancel(engine::GameObject* caller, std::string okmethod, std::string cancelmethod,
                     eStrIndex strindex);
    void MsgOK(engine::GameObject* caller, std::string okmethod, eStrIndex strindex);
    void MsgGamePaused(engine::GameObject* caller, std::string methodName);
    void MsgWait();
    void MsgWouldYouLikeToBuy(engine::GameObject* caller, std::string methodName);
    void MsgNotEnoughCoinAndBuy(engine::GameObject* caller, std::string methodName);
    // 1: coins bought, 2: an item bought.
    void AfterBuyOnlyClick(int buytype);
    // A notice with OK only that answers nobody (crystals short, a purchase not saved).
    void MsgNotice(eStrIndex strindex);

    void SetCallerInit();
    void SetOKCaller(engine::GameObject* caller, std::string methodName);
    void SetCancelCaller(engine::GameObject* caller, std::string methodName);
    void MsgOnOff(bool b);
    void DisplayButton(bool OnlyOK);
    void OnButtonOK();
    void OnButtonCancel();
    void OnButtonBatang() {}
    void OnEscFunc() { OnButtonCancel(); }

    bool IsShown() const;
    const std::string& Text() const;

private:
    void bindMethods();
    void findChildren();
    void setText(eStrIndex index);

    bool m_bShownBeforeStart = false;
};
