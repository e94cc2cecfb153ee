/*
 * Shows a copy of a field figure on a turntable, with texts looked up by the figure's index and
 * counts from the profile. OpenWindow replaces whatever stands there, puts the turntable back to
 * its first rotation and fills the labels; Update turns it by the real time passed; CloseWindow
 * hides the window and destroys the copy. m_figure holds the current copy and also tells Start
 * whether the window was opened already.
 */
#include "ui/FigureWindow.h"

#include <cstdio>

#include "definitions/EnumValue.h"
#include "definitions/GameUtility.h"
#include "definitions/StrIndex.h"
#include "field/FigureMonster.h"
#include "field/GameManager.h"
#include "platform/core/ComponentFactory.h"
#include "platform/time/Time.h"
#include "platform/ui/UILabel.h"
#include "profile/UserInfo.h"
#include "ui/WindowCommon.h"

ENGINE_REGISTER_COMPONENT(FigureWindow);

namespace wc = window_common;

namespace {

float RealNow() {
    return static_cast<float>(engine::Time::RealTimeSinceStartup());
}

}  // namespace

void FigureWindow::Awake() {
    // The rotation found here is the one each opening starts from; without it a new figure would
    // stand at the angle where the last one stopped.
    m_pos = GameUtility::FindChildObject(GetGameObject(), "pos", true);
    if (engine::GameObject* pos = m_pos.Get()) {
        m_initRot = pos->GetTransform().LocalRotation();
    } else {
        std::fprintf(stderr, "FigureWindow: no \"pos\"; figures are shown without a model\n");
    }
}

void FigureWindow::Start() {
    // Opened before its first frame: stays open.
    if (!m_figure.Get()) {
        GetGameObject()->SetActive(false);
    }
}

// Two kinds and their sum, with colour tags around the second: CountLine(3, 2) gives "3 +
// [#f98ddd]2 [#ffffff]= 5".
std::string FigureWindow::CountLine(int a, int b) {
    return std::to_string(a) + " + [#f98ddd]" + std::to_string(b) +
           " [#ffffff]= " + std::to_string(a + b);
}

void FigureWindow::SetText(std::string_view child, const std::string& text) {
    engine::GameObject* obj = GameUtility::FindChildObject(GetGameObject(), child, true);
    wc::SetLabelText(obj ? obj->GetComponent<engine::UILabel>() : nullptr, text);
}

void FigureWindow::OpenWindow(int monindex) {
    wc::PlayTouch();
    // Another figure may still stand on the turntable.
    if (engine::GameObject* old = m_figure.Get()) {
        engine::Destroy(old);
        m_figure.Reset();
    }
    engine::GameObject* self = GetGameObject();
    wc::SetLocalY(self, kShownY);
    self->SetActive(true);
    engine::GameObject* pos = m_pos.Get();
    if (pos) {
        pos->GetTransform().SetLocalRotation(m_initRot);
    }
    GameManager* field = GameManager::Manager;
    engine::GameObject* model = field ? field->GetFigure(monindex) : nullptr;
    // Without a field, a model or a turntable the window still opens, with its texts alone.
    if (model && pos) {
        engine::GameObject* copy = engine::Instantiate(model, pos);
        if (FigureMonster* figure = copy->GetComponent<FigureMonster>()) {
            figure->BirthForViewer(&pos->GetTransform());
        }
        m_figure = copy;
    }
    // The name and ability texts lie in figure order, so index 0 reads FigureName1 itself and
    // index 4 the fourth text after it.
    SetText("f_name", wc::Text(static_cast<eStrIndex>(ToInt(eStrIndex::FigureName1) + monindex)));
    SetText("f_exp", wc::Text(static_cast<eStrIndex>(ToInt(eStrIndex::FigureAblity1) + monindex)));
    const UserInfo* user = UserInfo::Manager;
    const int a = user ? user->GetMonCount(monindex, 0) : 0;
    const int b = user ? user->GetMonCount(monindex, 1) : 0;
    // A missing profile counts as 0 + 0 and ends here, which is why the other branch can use user
    // without a test.
    if (a + b <= 0) {
        SetText("f_num", "0");
        SetText("f_value", "");
    } else {
        SetText("f_num", CountLine(a, b));
        SetText("f_value", user->GetAbilityExplain(monindex));
    }
    // Restarts the clock, or the first Update would turn the figure by all the time the window was
    // closed.
    m_fNowTime = RealNow();
}

void FigureWindow::Update() {
    const float now = RealNow();
    if (engine::GameObject* pos = m_pos.Get()) {
        // The turn depends on time and not on the frame rate: 0.1 s since the last frame gives 4.5
        // degrees.
        pos->GetTransform().Rotate(
            glm::vec3(0.0f, kTurnDegreesPerSecond * (now - m_fNowTime), 0.0f));
    }
    m_fNowTime = now;
}

void FigureWindow::CloseWindow() {
    wc::PlayTouch();
    engine::GameObject* self = GetGameObject();
    wc::SetLocalY(self, kClosedY);
    self->SetActive(false);
    if (engine::GameObject* figure = m_figure.Get()) {
        figure->SetParent(nullptr, true);
        engine::Destroy(figure);
    }
    m_figure.Reset();
}
