/*
 * Picks a random tip, writes it into the loading page and shows the page. Start moves the page to
 * its place and hides it unless GameStart has already run.
 */
#include "ui/LoadWindow.h"

#include "definitions/Enums.h"
#include "platform/core/ComponentFactory.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "ui/NoticeCommon.h"
#include "ui/WindowCommon.h"

ENGINE_REGISTER_COMPONENT(LoadWindow);

LoadWindow::LoadWindow() {
    bindMethods();
}

LoadWindow::LoadWindow(const LoadWindow& other) : ComponentT(other), showpos(other.showpos) {
    bindMethods();
}

void LoadWindow::bindMethods() {
    BindMethod("GameStart", &LoadWindow::GameStart);
}

void LoadWindow::Fields(engine::FieldVisitor& v) {
    v.Field("showpos", showpos);
}

void LoadWindow::Start() {
    GetGameObject()->GetTransform().SetLocalPosition(showpos);
    // No tip drawn yet means the page was not asked for; a page shown before its first frame stays
    // up.
    if (m_nTip < 0) {
        GetGameObject()->SetActive(false);
    }
}

void LoadWindow::GameStart() {
    m_nTip = engine::Random::Range(0, ToInt(eStrIndex::TipsTotal));
    // The tips lie in a row in the text table, so a draw of 3 shows the text at TipsStart + 3.
    notice_common::SetText(
        GetGameObject(), "msg_tips",
        window_common::Text(static_cast<eStrIndex>(ToInt(eStrIndex::TipsStart) + m_nTip)));
    GetGameObject()->SetActive(true);
}
