/*
 * Fills the talk box with one line at a time. The texts and the two child widgets are looked up
 * once, on first need, and every later change of line goes through SetText, which formats the
 * stored line and puts it in the label.
 */
#include "scenes/TutorialWindow.h"

#include <cstdio>

#include "platform/core/ComponentFactory.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "scenes/TutorialText.h"
#include "ui/WindowCommon.h"

ENGINE_REGISTER_COMPONENT(TutorialWindow);

TutorialWindow::TutorialWindow() {
    m_strlist.reserve(TutorialText::kLines);
}

TutorialWindow::TutorialWindow(const TutorialWindow& other) : ComponentT(other) {
    m_strlist.reserve(TutorialText::kLines);
}

void TutorialWindow::load() {
    if (m_bLoaded) {
        return;
    }
    // Set before the work, so a missing child is reported once and not searched for again.
    m_bLoaded = true;
    m_strlist = TutorialText::Load(&m_textName);
    engine::GameObject* self = GetGameObject();
    engine::GameObject* text = self->FindChild("text");
    m_text = text ? text->GetComponent<engine::UILabel>() : nullptr;
    engine::GameObject* button = self->FindChild("button");
    m_button = button ? button->GetComponent<engine::UIButton>() : nullptr;
    if (!m_text.Get() || !m_button.Get()) {
        std::fprintf(stderr, "TutorialWindow: %s lacks its \"text\" label or \"button\"\n",
                     self->Path().c_str());
    }
}

void TutorialWindow::Start() {
    load();
    // Shows the opening line, replacing any line set before Start ran.
    SetText(0);
    if (engine::UIButton* button = m_button.Get()) {
        window_common::SetButtonCaption(button->GetGameObject(), eStrIndex::Next);
    }
}

void TutorialWindow::SetText(int tutorialIndex) {
    // A caller may set a line before Start has run, so the texts are loaded here if needed.
    load();
    window_common::SetLabelText(m_text.Get(), getString(tutorialIndex));
}

std::string TutorialWindow::getString(int index) const {
    return TutorialText::Display(m_strlist, index);
}
