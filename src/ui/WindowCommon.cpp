/*
 * Gives the windows their common steps as free functions that keep no state of their own. Captions
 * flow from the string table through Text into SetButtonCaption, which hands the label on to the
 * Russian fit. The label, position and answer helpers do nothing on null, while the touch sound
 * and the back-key calls need their managers to exist.
 */
#include "ui/WindowCommon.h"

#include <algorithm>

#include "definitions/GameDefine.h"
#include "definitions/GlobalData.h"
#include "effects/SoundManager.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"

namespace window_common {

const std::string& Text(eStrIndex index) {
    // Static, because the returned reference must outlive the call.
    static const std::string empty;
    GlobalData* global = GlobalData::GetManager();
    return global ? global->GetString(index) : empty;
}

void SetButtonCaption(engine::GameObject* button, eStrIndex index) {
    if (!button) {
        return;
    }
    engine::UILabel* label = nullptr;
    if (auto* b = button->GetComponent<engine::UIButton>()) {
        label = b->Label();
    }
    if (!label) {
        label = button->GetComponentInChildren<engine::UILabel>(true);
    }
    if (!label) {
        return;
    }
    label->SetText(Text(index));
    FitRussianCaption(label);
}

void FitRussianCaption(engine::UILabel* label) {
    if (!label || GameDefine::NationCode != eNATIONCODE::RU) {
        return;
    }
    if (label->Box().x > 0.0f) {
        // Takes the lower of the two limits, so repeated calls change nothing: 1 becomes 0.666,
        // and a label already at 0.5 stays there.
        label->SetMinScale(std::min(label->MinScale(), kRussianCaptionScale));
    } else {
        // Multiplies the present size, so each call shrinks the text again: 30 becomes about 20,
        // then about 13.
        label->SetCharacterSize(label->CharacterSize() * kRussianCaptionScale);
    }
}

void SetLabelText(engine::UILabel* label, const std::string& text) {
    if (label) {
        label->SetText(text);
    }
}

void PlayTouch() {
    SoundManager::GetManager()->PlaySoundTouch();
}

void SetLocalY(engine::GameObject* obj, float y) {
    if (obj) {
        glm::vec3 p = obj->GetTransform().LocalPosition();
        p.y = y;
        obj->GetTransform().SetLocalPosition(p);
    }
}

void SetLocalXY(engine::GameObject* obj, float x, float y) {
    if (obj) {
        glm::vec3 p = obj->GetTransform().LocalPosition();
        p.x = x;
        p.y = y;
        obj->GetTransform().SetLocalPosition(p);
    }
}

void TakeBackKey(engine::GameObject* window) {
    GlobalData::GetManager()->SetQuitObject(window, false);
}

void ReturnBackKey() {
    GlobalData::GetManager()->RestoreQuitObject();
}

void Answer(engine::GameObject* target, const std::string& method) {
    if (target && !target->IsDestroyed() && !method.empty()) {
        engine::SendMessage(target, method);
    }
}

}  // namespace window_common
