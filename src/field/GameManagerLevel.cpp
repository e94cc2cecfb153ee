// Levels: the level-up presentation, the reward of the new level and the two level
// achievements.
#include <memory>
#include <string>

#include "definitions/GlobalData.h"
#include "field/GameManager.h"
#include "field/SideController.h"
#include "platform/services/GameService.h"
#include "platform/services/ProductSettings.h"
#include "platform/storage/PrefStore.h"
#include "profile/UserInfo.h"
#include "services/CustomAnalytics.h"

namespace {

// Raises the player's level, holds input while the banner shows, and then hands out what the new
// level brings. LevelUp sets m_bLevelUpIng and starts a chain of calls by name: postLevelUp
// releases flag and input after 2 seconds, and levelUpEnd hides the banner and gives the reward 2
// seconds later. Achievement answers arrive on their own through callbacks, and each pays one
// crystal.
void SetInputDisabled(bool disabled) {
    if (GlobalData::Manager) {
        GlobalData::Manager->bInputDisable = disabled;
    }
}

}  // namespace

std::string GameManager::LevelCaption(int level) {
    const GlobalData* g = GlobalData::Manager;
    std::string pattern = g ? g->GetString(ToInt(eStrIndex::HudLevel)) : std::string();
    const size_t at = pattern.find("{0}");
    if (at == std::string::npos) {
        pattern = "Lv {0}";  // a table without the line still shows the number
    }
    // Only the three characters of "{0}" are replaced, so the fallback pattern with level 7 gives
    // "Lv 7". The search cannot miss here, because a pattern without the mark was swapped out
    // above.
    return pattern.replace(pattern.find("{0}"), 3, std::to_string(level));
}

// Returns false with nothing changed when the field is busy with a boss, a jackpot or an earlier
// level-up.
bool GameManager::LevelUp() {
    if (m_bBossMode || m_bJackPotStart || m_bLevelUpIng ||
        m_status != eGameManagerStatus::GamePlay || !m_spUserInfo) {
        return false;
    }
    m_bLevelUpIng = true;
    SetInputDisabled(true);
    const int level = m_spUserInfo->LevelUp();
    SetLabel(m_uiLevel, LevelCaption(level));
    m_nUIIndicator |= kUIExp;
    if (engine::GameObject* banner = PanelObject(m_uiLevelUp)) {
        banner->SetActive(true);
    }
    ShowPanel(m_uiLevelUp);
    if (m_sidectrl && m_sidectrl->WallAniForLevelUP()) {
        CreateEffect(102);
    }
    PlaySound("levelup");
    Invoke("postLevelUp", 2.0f);
    return true;
}

void GameManager::postLevelUp() {
    m_bLevelUpIng = false;
    SetInputDisabled(false);
    DismissPanel(m_uiLevelUp);
    Invoke("levelUpEnd", 2.0f);
}

void GameManager::levelUpEnd() {
    if (engine::GameObject* banner = PanelObject(m_uiLevelUp)) {
        banner->SetActive(false);
    }
    if (!m_spUserInfo) {
        return;
    }
    const int level = m_spUserInfo->Level();
    if (level <= 2) {
        return;
    }
    // Level 3 asks for a boss time in 10 seconds, level 4 drops a crystal at once. Levels 1 and 2
    // have already returned and also skip the achievements.
    if (level % 2 == 1) {
        Invoke("BossTimeStart", 10.0f);
    } else {
        DropCrystal();
    }
    engine::GameService& service = engine::GameService::Get();
    if (service.IsSignedIn()) {
        // The answer may come after this scene is gone.
        engine::Handle<GameManager> self(this);
        const engine::ProductSettings& settings = engine::ProductSettings::Get();
        // At most one report goes out per level-up, so level 10 waits until the first achievement
        // is confirmed. A failed report leaves its flag at 0, and the next level-up that gets here
        // tries again.
        if (aLevelup == 0) {
            service.ReportProgress(settings.AchievementId("Achieve1Id"), 100.0, [self](bool ok) {
                if (GameManager* gm = self.Get()) {
                    gm->OnAchieveLevelUp(ok);
                }
            });
        } else if (level >= 10 && aLevel10 == 0) {
            service.ReportProgress(settings.AchievementId("Achieve2Id"), 100.0, [self](bool ok) {
                if (GameManager* gm = self.Get()) {
                    gm->OnAchieveLevel10(ok);
                }
            });
        }
    }
    CustomAnalytics::LevelComplete(level);
}

void GameManager::OnAchieveLevelUp(bool success) {
    // Two level-ups before the first answer make two reports: reward once.
    if (!success || aLevelup != 0) {
        return;
    }
    aLevelup = 1;
    engine::PrefStore::Get().SetInt("Achieve1", 1);
    GiftCrystal(1);
}

void GameManager::OnAchieveLevel10(bool success) {
    if (!success || aLevel10 != 0) {
        return;
    }
    aLevel10 = 1;
    engine::PrefStore::Get().SetInt("Achieve2", 1);
    GiftCrystal(1);
}
