/*
 * Shows the achievement list and the best score in one window. Each ShowPage call rebuilds all the
 * labels from the game service and the title texts before the window opens, so nothing is kept
 * between openings. Showing and hiding also take and return the back key, which has to stay
 * paired.
 */
#include "ui/AchievementsWindow.h"

#include "platform/core/ComponentFactory.h"
#include "platform/core/GameObject.h"
#include "platform/services/GameService.h"
#include "platform/services/LocalGameService.h"
#include "platform/services/ProductSettings.h"
#include "platform/ui/UILabel.h"
#include "ui/TitleTexts.h"
#include "ui/WindowCommon.h"

ENGINE_REGISTER_COMPONENT(AchievementsWindow);

namespace wc = window_common;

namespace {

// A missing child or label is skipped without a message; a null colour leaves the label's own
// colour as it is.
void SetLabel(engine::GameObject* root, std::string_view child, const std::string& text,
              const glm::vec4* colour = nullptr) {
    engine::GameObject* obj = root->FindChild(child);
    if (auto* label = obj ? obj->GetComponent<engine::UILabel>() : nullptr) {
        label->SetText(text);
        if (colour) {
            label->SetColor(*colour);
        }
    }
}

// Percent of an achievement by its name in the product settings ("Achieve1Id" ...).
double ProgressOf(const std::vector<engine::AchievementState>& states, int n) {
    const std::string id =
        engine::ProductSettings::Get().AchievementId("Achieve" + std::to_string(n) + "Id");
    for (const auto& s : states) {
        if (s.id == id) {
            return s.progress;
        }
    }
    // An achievement the service doesn't list counts as not begun, so its row shows an open mark
    // and 0%.
    return 0.0;
}

}  // namespace

AchievementsWindow::AchievementsWindow() {
    bindMethods();
}

AchievementsWindow::AchievementsWindow(const AchievementsWindow& other) : ComponentT(other) {
    bindMethods();
}

void AchievementsWindow::bindMethods() {
    BindMethod("OnButtonClose", &AchievementsWindow::OnButtonClose);
    BindMethod("OnButtonBatang", &AchievementsWindow::OnButtonBatang);
    BindMethod("OnEscFunc", &AchievementsWindow::OnEscFunc);
}

void AchievementsWindow::Start() {
    wc::SetButtonCaption(GetGameObject()->FindChild("close"), eStrIndex::ButtonReturn);
    // If ShowPage ran before Start, the flag is already set and the window must stay open.
    if (!m_bShown) {
        GetGameObject()->SetActive(false);
    }
}

bool AchievementsWindow::IsShown() const {
    return m_bShown && GetGameObject()->ActiveSelf();
}

void AchievementsWindow::ShowPage(bool ranking) {
    // Refreshed before the shown test, so a call on an open window can still switch its title and
    // update the figures without taking the back key a second time.
    refresh(ranking);
    if (IsShown()) {
        return;
    }
    m_bShown = true;
    GetGameObject()->SetActive(true);
    wc::TakeBackKey(GetGameObject());
}

void AchievementsWindow::HidePage() {
    // Guards the key as well: hiding a closed window must not return a back key it doesn't hold.
    if (!IsShown()) {
        return;
    }
    m_bShown = false;
    wc::ReturnBackKey();
    GetGameObject()->SetActive(false);
}

void AchievementsWindow::OnButtonClose() {
    wc::PlayTouch();
    HidePage();
}

void AchievementsWindow::refresh(bool ranking) {
    engine::GameObject* self = GetGameObject();
    const std::vector<std::string> texts = TitleTexts::Load();
    engine::GameService& service = engine::GameService::Get();
    const auto states = service.Achievements();
    static const glm::vec4 kDone(1.0f, 0.85f, 0.3f, 1.0f);
    static const glm::vec4 kOpen(0.75f, 0.75f, 0.85f, 1.0f);
    // The ranking flag changes the title alone; rows and best score are filled the same way in
    // both cases.
    SetLabel(self, "title", texts[ranking ? TitleTexts::BestScore : TitleTexts::Achievements]);
    for (int n = 1; n <= kAchievements; ++n) {
        const double progress = ProgressOf(states, n);
        const bool done = progress >= 100.0;
        const std::string mark = done ? "\u2713 " : "\u25CB ";
        // The cast cuts off the fraction, so 99.6 reads 99% and an unfinished row can't claim
        // 100%.
        const std::string percent =
            done ? "" : "  " + std::to_string(static_cast<int>(progress)) + "%";
        // Relies on the achievement texts following each other from Achieve1: row 3 uses the entry
        // at Achieve1 + 2.
        SetLabel(self, "row" + std::to_string(n),
                 mark + texts[static_cast<size_t>(TitleTexts::Achieve1 + n - 1)] + percent,
                 done ? &kDone : &kOpen);
    }
    int64_t best = 0;
    // The best score is read only from the local service; with another kind the cast gives null
    // and the label shows 0.
    if (auto* local = dynamic_cast<engine::LocalGameService*>(&service)) {
        best = local->BestScore(engine::ProductSettings::Get().leaderboardId);
    }
    SetLabel(self, "best", texts[TitleTexts::BestScore] + ": " + std::to_string(best));
}
