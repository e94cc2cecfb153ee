/*
 * Finds a notice's parts by child name and runs its show and close steps. ShowNotice and
 * CloseNotice switch the close button together with the panel's transition, and IsNoticeUp reads
 * the panel state, or the button where there is no panel. A null window is accepted throughout.
 */
#include "ui/NoticeCommon.h"

#include "platform/core/GameObject.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPanel.h"
#include "ui/WindowCommon.h"

namespace notice_common {

engine::UILabel* Label(engine::GameObject* root, const char* name) {
    engine::GameObject* child = root ? root->FindInHierarchy(name, true) : nullptr;
    return child ? child->GetComponent<engine::UILabel>() : nullptr;
}

void SetText(engine::GameObject* root, const char* name, const std::string& text) {
    window_common::SetLabelText(Label(root, name), text);
}

std::string WithCount(eStrIndex index, int count) {
    return window_common::Text(index) + " " + std::to_string(count);
}

void HideCloseButton(engine::GameObject* window) {
    if (engine::GameObject* ok = window ? window->FindInHierarchy("msg_ok", true) : nullptr) {
        ok->SetActive(false);
    }
}

void ShowNotice(engine::GameObject* window) {
    if (!window) {
        return;
    }
    window->SetActive(true);
    if (auto* panel = window->GetComponent<engine::UIPanel>()) {
        panel->Show();
    }
    // The search includes inactive children, since the last close switched this button off.
    if (engine::GameObject* ok = window->FindInHierarchy("msg_ok", true)) {
        ok->SetActive(true);
    }
}

void CloseNotice(engine::GameObject* window) {
    if (!window) {
        return;
    }
    // The button goes first, so a notice on its way out takes no second press.
    HideCloseButton(window);
    if (auto* panel = window->GetComponent<engine::UIPanel>()) {
        panel->Dismiss();
    }
}

bool IsNoticeUp(engine::GameObject* window) {
    if (!window || !window->ActiveInHierarchy()) {
        return false;
    }
    const auto* panel = window->GetComponent<engine::UIPanel>();
    // Without a panel CloseNotice leaves the window active, so only the button tells whether the
    // notice is up.
    if (!panel) {
        const engine::GameObject* ok = window->FindInHierarchy("msg_ok", true);
        return ok && ok->ActiveSelf();
    }
    return panel->State() == engine::PanelState::Shown ||
           panel->State() == engine::PanelState::Showing;
}

}  // namespace notice_common
