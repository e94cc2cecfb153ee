/*
 * Counts hits in a row, shows the run as a growing text and settles it on a miss. HitMonster() is
 * the way in: a hit raises the count and, from the third on, sets text, colour and end time; a
 * miss may store the record and report achievements, then clears the count. Update() scales the
 * text up and hides it after showtime without touching the count, so a run goes on while its text
 * is hidden. The service's answers come back through a callback that sets the stored flag and
 * gives the crystals.
 */
#include "effects/EffectMonsterHitText.h"

#include <algorithm>
#include <string>

#include "definitions/GameDefine.h"
#include "definitions/GlobalData.h"
#include "effects/SoundManager.h"
#include "field/GameManager.h"
#include "platform/core/ComponentFactory.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/services/GameService.h"
#include "platform/services/ProductSettings.h"
#include "platform/storage/PrefStore.h"
#include "platform/time/Time.h"
#include "platform/ui/UILabel.h"

ENGINE_REGISTER_COMPONENT(EffectMonsterHitText);

namespace {

float Now() {
    return static_cast<float>(engine::Time::GameTime());
}

std::string Text(eStrIndex index, int offset = 0) {
    GlobalData* g = GlobalData::Manager;
    return g ? g->GetString(ToInt(index) + offset) : std::string();
}

}  // namespace

void EffectMonsterHitText::Awake() {
    m_tm = &GetTransform();
    m_text = GetGameObject()->GetComponent<engine::UILabel>();
    // HitMonster() indexes this list with n - 3, so the six entries stand for runs of 3 to 8.
    m_colorlist = {glm::vec4(1.0f, 1.0f, 1.0f, 1.0f),       glm::vec4(0.584f, 0.792f, 1.0f, 1.0f),
                   glm::vec4(1.0f, 1.0f, 0.584f, 1.0f),     glm::vec4(0.639f, 1.0f, 0.584f, 1.0f),
                   glm::vec4(0.968f, 0.631f, 0.333f, 1.0f), glm::vec4(0.584f, 1.0f, 1.0f, 1.0f)};
    load();
}

// Reads the stored values once, whichever caller comes first. A second read during a record run
// would replace m_maxcount with the older stored value.
void EffectMonsterHitText::load() {
    if (m_bLoaded) {
        return;
    }
    m_bLoaded = true;
    const engine::PrefStore& prefs = engine::PrefStore::Get();
    m_maxcount = prefs.GetInt("combo", 0);
    aCombo50 = prefs.GetInt("Achieve3", 0);
    aCombo100 = prefs.GetInt("Achieve4", 0);
}

void EffectMonsterHitText::Start() {
    load();
    GetGameObject()->SetActive(false);
}

void EffectMonsterHitText::HitMonster(bool bMonsterHit) {
    load();
    if (!bMonsterHit) {
        // m_maxcount rises along with a record run, so equality means that the run matched or beat
        // the record. The check for more than 0 keeps a miss without a run from writing a record
        // of 0.
        if (m_hitcount > 0 && m_hitcount == m_maxcount) {
            // The run that ends is the best so far.
            engine::PrefStore::Get().SetInt("combo", m_maxcount);
            if (engine::GameService::Get().IsSignedIn()) {
                // The two checks are independent: a run of 100 or more with both flags at 0 sends
                // both reports.
                if (m_hitcount >= combo_max && aCombo50 == 0) {
                    report(50);
                }
                if (m_hitcount >= combo_max2 && aCombo100 == 0) {
                    report(100);
                }
            }
        }
        m_hitcount = 0;
        return;
    }
    const int n = ++m_hitcount;
    // This stands before the early return, so runs of one or two hits count for the dump too.
    s_runBest = std::max(s_runBest, n);
    if (n < 3) {
        return;
    }
    if (m_text) {
        // Runs of 3 to 8 have a text each: n = 3 takes offset 0 and n = 8 takes offset 5. Longer
        // runs show the number and keep the last colour.
        if (n <= 8) {
            m_text->SetText(Text(eStrIndex::HitMon1, n - 3));
            m_text->SetColor(m_colorlist[static_cast<size_t>(n - 3)]);
        } else {
            m_text->SetText(Text(eStrIndex::HitMonCount) + std::to_string(n));
            m_text->SetColor(m_colorlist[5]);
        }
    }
    GetGameObject()->SetActive(true);
    m_fNowScale = 0.0f;
    m_fEndTime = Now() + showtime;
    m_tm->SetLocalScale(glm::vec3(0.0f));
    if (GameDefine::rtProgramQuality != GameQuality::Low) {
        if (SoundManager* sound = SoundManager::GetManager()) {
            // The sound number stops at 11: n = 3 plays combo0, and n = 14 and above play combo11.
            sound->PlaySoundObject("combo" + std::to_string(std::min(n - 3, 11)));
        }
    }
    if (n > m_maxcount) {
        m_maxcount = n;
    }
}

void EffectMonsterHitText::report(int which) {
    // The answer may come after this component is gone. The handle then yields null and the answer
    // is dropped, where a captured this would dangle.
    engine::Handle<EffectMonsterHitText> self(this);
    const engine::ProductSettings& settings = engine::ProductSettings::Get();
    const std::string id = settings.AchievementId(which == 50 ? "Achieve3Id" : "Achieve4Id");
    engine::GameService::Get().ReportProgress(id, 100.0, [self, which](bool ok) {
        if (EffectMonsterHitText* t = self.Get()) {
            which == 50 ? t->OnAchieveCombo50(ok) : t->OnAchieveCombo100(ok);
        }
    });
}

void EffectMonsterHitText::OnAchieveCombo50(bool success) {
    // Two qualifying runs before the first answer make two reports: reward once.
    if (!success || aCombo50 != 0) {
        return;
    }
    aCombo50 = 1;
    engine::PrefStore::Get().SetInt("Achieve3", 1);
    if (GameManager* gm = GameManager::Manager) {
        gm->GiftCrystal(5);
    }
}

void EffectMonsterHitText::OnAchieveCombo100(bool success) {
    // A failed answer leaves the flag at 0, so a later qualifying run can report again.
    if (!success || aCombo100 != 0) {
        return;
    }
    aCombo100 = 1;
    engine::PrefStore::Get().SetInt("Achieve4", 1);
    if (GameManager* gm = GameManager::Manager) {
        gm->GiftCrystal(10);
    }
}

void EffectMonsterHitText::Update() {
    const float now = Now();
    if (m_fEndTime < now) {
        GetGameObject()->SetActive(false);
        return;
    }
    // Each frame closes a share of the gap to 1, fast at first and then slower: at 0.02 s per
    // frame the share is 0.3, which gives 0.3, then 0.51. A frame longer than 1/15 s can overshoot
    // 1, so the drawn scale is limited below.
    m_fNowScale += engine::Time::DeltaTime() * (1.0f - m_fNowScale) * 15.0f;
    const float s = m_fNowScale < 1.0f ? m_fNowScale : 1.0f;
    m_tm->SetLocalScale(glm::vec3(s, s, 1.0f));
}

void EffectMonsterHitText::ChangeStatus() {
    // Only the text goes away; the running count and the record stay as they are.
    GetGameObject()->SetActive(false);
}
