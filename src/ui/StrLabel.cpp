/*
 * Fills the label on its own object with the string table line chosen by "index", on waking and at
 * each Refresh.
 */
#include "ui/StrLabel.h"

#include "definitions/GlobalData.h"
#include "platform/core/ComponentFactory.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UILabel.h"

ENGINE_REGISTER_COMPONENT(StrLabel);

void StrLabel::Fields(engine::FieldVisitor& v) {
    v.Field("index", m_index);
}

void StrLabel::Awake() {
    Refresh();
}

void StrLabel::Refresh() {
    const GlobalData* g = GlobalData::GetManager();
    auto* label = GetGameObject()->GetComponent<engine::UILabel>();
    if (!g || !label || m_index < 0 || m_index >= GlobalData::kStringLines) {
        return;
    }
    const std::string& text = g->GetString(m_index);
    // An empty line or "-" leaves the label's present text in place.
    if (!text.empty() && text != "-") {
        label->SetText(text);
    }
}
