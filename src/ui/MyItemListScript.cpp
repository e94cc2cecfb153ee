/*
 * Shows the item counts of the player's profile in a pop-up. ToggleWindow flips m_bOpen, the state
 * the other methods go by, and fills in the counts before the list appears. ReFresh and
 * ChangeStatus are the calls from outside; both reach the private Refresh, whose name differs only
 * in case, and only while the list is open.
 */
#include "ui/MyItemListScript.h"

#include <cstdio>
#include <string>

#include "platform/core/ComponentFactory.h"
#include "platform/ui/UILabel.h"
#include "profile/UserInfo.h"

ENGINE_REGISTER_COMPONENT(MyItemListScript);

void MyItemListScript::Start() {
    BindLabels();
    // Opened before its first frame (the list starts inactive in the scene): stays open.
    if (!m_bOpen) {
        GetGameObject()->SetActive(false);
    }
}

void MyItemListScript::BindLabels() {
    for (int i = 0; i < kItems; ++i) {
        engine::GameObject* label = GetGameObject()->FindChild("t_i_" + std::to_string(i));
        if (!label || !label->GetComponent<engine::UILabel>()) {
            std::fprintf(stderr, "MyItemListScript: no label t_i_%d; its count is not shown\n", i);
        }
        // Stored even when the label component is missing; Refresh looks it up again and skips
        // what it does not find.
        m_itemnumlist[static_cast<size_t>(i)] = label;
    }
    m_bBound = true;
}

bool MyItemListScript::ToggleWindow() {
    m_bOpen = !m_bOpen;
    if (m_bOpen) {
        Refresh();
        GetGameObject()->SetActive(true);
    } else {
        GetGameObject()->SetActive(false);
    }
    return m_bOpen;
}

void MyItemListScript::ReFresh() {
    if (m_bOpen) {
        Refresh();
    }
}

void MyItemListScript::ChangeStatus() {
    if (m_bOpen) {
        Refresh();
    } else {
        GetGameObject()->SetActive(false);
    }
}

void MyItemListScript::Refresh() {
    // ToggleWindow can open the list before Start has bound the labels.
    if (!m_bBound) {
        BindLabels();
    }
    const UserInfo* user = UserInfo::Manager;
    if (!user) {
        return;
    }
    for (int i = 0; i < kItems; ++i) {
        engine::GameObject* obj = m_itemnumlist[static_cast<size_t>(i)].Get();
        if (engine::UILabel* label = obj ? obj->GetComponent<engine::UILabel>() : nullptr) {
            label->SetText(std::to_string(user->m_item_itm[static_cast<size_t>(i)]));
        }
    }
}
