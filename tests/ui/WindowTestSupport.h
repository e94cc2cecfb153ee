#pragma once
// Window hierarchies built in code as the scenes lay them out, and a caller that records the
// answers it receives.
#include <string>
#include <vector>

#include "definitions/GlobalData.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "profile/ProfileFixture.h"

class AnswerProbe : public engine::ComponentT<AnswerProbe, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "AnswerProbe";
    std::vector<std::string> answers;
    // Set to reopen a window from inside an answer.
    std::function<void()> onAnswer;

    AnswerProbe() {
        BindMethod("fnQ_OK", &AnswerProbe::QOk);
        BindMethod("fnQ_CX", &AnswerProbe::QCancel);
        BindMethod("fnP_OK", &AnswerProbe::POk);
        BindMethod("OK_WYLTB", &AnswerProbe::Buy);
        BindMethod("OK_NECoinB", &AnswerProbe::CoinBuy);
        BindMethod("OnEscFunc", &AnswerProbe::Esc);
    }
    AnswerProbe(const AnswerProbe& o) : AnswerProbe() { (void)o; }

private:
    void Note(const char* name) {
        answers.emplace_back(name);
        if (onAnswer) {
            onAnswer();
        }
    }
    void QOk() { Note("fnQ_OK"); }
    void QCancel() { Note("fnQ_CX"); }
    void POk() { Note("fnP_OK"); }
    void Buy() { Note("OK_WYLTB"); }
    void CoinBuy() { Note("OK_NECoinB"); }
    void Esc() { Note("OnEscFunc"); }
};

class WindowFixture : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        m_Global = GlobalData::GetManager();
    }

    // A button with its caption label below it.
    static engine::GameObject* AddButton(const std::string& name, engine::GameObject* parent,
                                         engine::GameObject* target, const std::string& method) {
        engine::GameObject* button = engine::GameObject::Create(name, parent);
        button->AddComponent<engine::UIButton>()->SetTarget(target, method);
        engine::GameObject* caption = engine::GameObject::Create("label", button);
        caption->AddComponent<engine::UILabel>()->SetCharacterSize(30.0f);
        return button;
    }
    // A window root with "msg_text", the named buttons bound to the given methods, and
    // "msgback". The window component is added by the caller, so its Awake sees the children.
    static engine::GameObject* WindowObject(
        const std::string& name,
        std::initializer_list<std::pair<const char*, const char*>> buttons) {
        engine::GameObject* root = engine::GameObject::Create(name);
        engine::GameObject::Create("msg_text", root)->AddComponent<engine::UILabel>();
        for (const auto& [button, method] : buttons) {
            AddButton(button, root, root, method);
        }
        AddButton("msgback", root, root, "OnButtonBatang");
        return root;
    }
    static engine::UIButton* Button(engine::GameObject* window, const char* name) {
        engine::GameObject* b = window->FindInHierarchy(name, true);
        return b ? b->GetComponent<engine::UIButton>() : nullptr;
    }
    static engine::GameObject* Caller() {
        engine::GameObject* caller = engine::GameObject::Create("caller");
        caller->AddComponent<AnswerProbe>();
        return caller;
    }
    static std::vector<std::string>& Answers(engine::GameObject* caller) {
        return caller->GetComponent<AnswerProbe>()->answers;
    }
    const std::string& Str(eStrIndex i) const { return m_Global->GetString(i); }
    engine::GameObject* QuitObject() const { return m_Global->QuitObject.Get(); }

    GlobalData* m_Global = nullptr;
};
