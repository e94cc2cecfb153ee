// The jackpot event of the game scene: the banner zooms in, the curtains close, the view
// switches to the roulette with the field's time stopped, the roulette spins and its prize is
// shown and granted, the curtains close and open again on the field, and a coin-shower prize
// starts raining. The opening and the return run on game time at time scale 1, the roulette
// part on real time (the time scale is 0 from ChangeJackpotMode to ChangeGamePlayMode).
#include <array>
#include <string>

#include "definitions/GlobalData.h"
#include "effects/SoundManager.h"
#include "field/GameManager.h"
#include "platform/anim/Tween.h"
#include "platform/core/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/UILabel.h"
#include "profile/UserInfo.h"
#include "puzzle/JackpotMachine.h"
#include "scenes/SceneGameWithPuzzle.h"
#include "ui/MsgWindow.h"

namespace {

// Distances from the centre: the left curtain uses the negative value, the right one the positive.
constexpr float kCurtainClosedX = 18.0f;
constexpr float kCurtainOpenX = 60.0f;

// Deadlines in update_JackPot need this clock, since game time does not advance at time scale 0.
float RealNow() {
    return static_cast<float>(engine::Time::RealTimeSinceStartup());
}

void Play(std::string_view sound) {
    if (SoundManager* s = SoundManager::Manager) {
        s->PlaySoundObject(sound);
    }
}

void SetActive(engine::GameObject* obj, bool active) {
    if (obj) {
        obj->SetActive(active);
    }
}

// The curtain moves along its local x, linear; on real time when asked.
void MoveCurtain(engine::GameObject* curtain, float x, float time, bool realTime) {
    if (!curtain) {
        return;
    }
    engine::Tween::MoveTo(curtain, {{"x", x},
                                    {"time", time},
                                    {"easeType", "linear"},
                                    {"islocal", true},
                                    {"ignoretimescale", realTime}});
}

void SetLabel(engine::GameObject* panel, const char* child, const std::string& text) {
    engine::GameObject* obj = panel ? panel->FindChild(child) : nullptr;
    if (auto* label = obj ? obj->GetComponent<engine::UILabel>() : nullptr) {
        label->SetText(text);
    }
}

// What a result granted, from the profile before and after it, for the state dump.
JackpotMachine::Record::Prize GrantOf(int slot, int coinsBefore,
                                      const std::array<int, UserInfo::kItems>& itemsBefore,
                                      UserInfo& user) {
    // Works by difference, so the caller must take its copies before the gift: 120 coins before
    // and 170 after give 50. If several item counts rose, the last index is kept; if none did,
    // item keeps its default.
    JackpotMachine::Record::Prize p;
    p.slot = slot;
    p.coins = user.CoinNum - coinsBefore;
    for (size_t i = 0; i < itemsBefore.size(); ++i) {
        if (user.GetItemList()[i] > itemsBefore[i]) {
            p.item = static_cast<int>(i);
        }
    }
    return p;
}

// "{0} x 1" with the prize name.
std::string OneOf(const std::string& name) {
    return name + " x 1";
}

}  // namespace

void SceneGameWithPuzzle::EventJackPot() {
    GlobalData::GetManager()->bInputDisable = true;
    if (m_JackpotMachine) {
        ++m_JackpotMachine->m_record.events;
    }
    if (m_evtJackPot) {
        m_evtJackPot->SetActive(true);
        engine::Tween::MoveTo(m_evtJackPot,
                              {{"position", glm::vec3(0.0f)}, {"time", 0.5f}, {"islocal", true}});
        engine::Tween::ScaleTo(m_evtJackPot, {{"scale", glm::vec3(2.0f)}, {"time", 0.8f}});
    }
    Invoke("cbEvtJackPotScaleEnd", 1.0f);
}

void SceneGameWithPuzzle::cbEvtJackPotScaleEnd() {
    SetActive(m_curtain_l, true);
    SetActive(m_curtain_r, true);
    MoveCurtain(m_curtain_l, -kCurtainClosedX, 0.5f, false);
    MoveCurtain(m_curtain_r, kCurtainClosedX, 0.5f, false);
    Play("curclose");
    // The curtains need 0.5 seconds, so they stay shut for about 1.5 more before the view changes.
    Invoke("cbEvtJackPotCurtainEnd", 2.0f);
}

void SceneGameWithPuzzle::cbEvtJackPotCurtainEnd() {
    // Comes first so the cameras change behind closed curtains. It also stops time, which is why
    // the opening moves below ask for real time.
    ChangeJackpotMode();
    GlobalData::GetManager()->bInputDisable = false;
    MoveCurtain(m_curtain_l, -kCurtainOpenX, 0.7f, true);
    MoveCurtain(m_curtain_r, kCurtainOpenX, 0.7f, true);
    Play("curopen");
    SetActive(m_evtRoulletteChance, true);
    m_fEventNextTime = RealNow() + 0.5f;
}

void SceneGameWithPuzzle::ChangeJackpotMode() {
    m_status = eGameStatus::eGameStatus_JackPot;
    // The last event left this at 3, so without the reset a second jackpot would skip the spin and
    // the prize.
    m_JackPotFrameIndex = 0;
    SetActive(m_maincamera.Get(), false);
    SetActive(m_jpotcamera.Get(), true);
    if (GameManager* field = GameManager::Manager) {
        field->ChangeStatus(eGameManagerStatus::JackPot);
    }
    if (m_JackpotMachine) {
        m_JackpotMachine->Init();
    }
    engine::Time::SetTimeScale(0.0f);
}

// Runs the roulette one step at a time, called by Update in each frame of jackpot mode. Step 0
// waits 0.5 seconds and pulls the lever, 1 waits for the spin to end and grants the prize, 2 shows
// it for 3 seconds and closes the curtains, and 3 returns to the field.
void SceneGameWithPuzzle::update_JackPot() {
    const float now = RealNow();
    JackpotMachine* roulette = m_JackpotMachine.get();
    switch (m_JackPotFrameIndex) {
        case 0:
            if (now > m_fEventNextTime) {
                m_JackPotFrameIndex = 1;
                if (roulette) {
                    roulette->DoLever(now);
                }
            }
            break;
        case 1:
            // Without a machine the spin counts as over at once and slot 0 is granted.
            if (!roulette || roulette->bEnd()) {
                m_JackPotFrameIndex = 2;
                m_JackPotSelectSlot = roulette ? roulette->SelectSlot() : 0;
                if (m_jackPanel) {
                    m_jackPanel->SetActive(true);
                    if (engine::GameObject* light = m_jackPanel->FindChild("rotatelight")) {
                        engine::Tween::RotateBy(
                            light, {{"z", 360.0f}, {"time", 2.0f}, {"ignoretimescale", true}});
                    }
                }
                const GlobalData* global = GlobalData::GetManager();
                SetLabel(m_jackPanel, "jackpottext1", global->GetString(eStrIndex::GetLotte));
                // Prize names follow Lotte1 in slot order, so slot 0 reads Lotte1 and slot 5 the
                // fifth string after it.
                const std::string& prize =
                    global->GetString(ToInt(eStrIndex::Lotte1) + m_JackPotSelectSlot);
                SetLabel(
                    m_jackPanel, "jackpottext2",
                    m_JackPotSelectSlot <= ToInt(eLotteSlot::DropCoin_End) ? prize : OneOf(prize));
                if (UserInfo* user = UserInfo::Manager) {
                    const int coins = user->CoinNum;
                    // A copy, not a reference, because SetJackPotGift changes the profile and
                    // GrantOf compares the two.
                    const auto items = user->GetItemList();
                    user->SetJackPotGift(static_cast<eLotteSlot>(m_JackPotSelectSlot));
                    if (roulette) {
                        roulette->m_record.prizes.push_back(
                            GrantOf(m_JackPotSelectSlot, coins, items, *user));
                    }
                }
                m_fEventNextTime = now + 3.0f;
                Play("jackpotresult");
            }
            break;
        case 2:
            if (now > m_fEventNextTime) {
                m_JackPotFrameIndex = 3;
                // Slightly longer than the 0.5 second closing move, so the field returns only
                // behind shut curtains.
                m_fEventNextTime = now + 0.6f;
                for (engine::GameObject* curtain : {m_curtain_l, m_curtain_r}) {
                    SetActive(curtain, false);
                    SetActive(curtain, true);
                }
                MoveCurtain(m_curtain_l, -kCurtainClosedX, 0.5f, true);
                MoveCurtain(m_curtain_r, kCurtainClosedX, 0.5f, true);
                Play("curclose");
            }
            break;
        case 3:
            if (now > m_fEventNextTime) {
                // Must come before the moves and the Invoke below, which run on game time. If a
                // quit question is up, time stays stopped and they wait for its cancel. The status
                // change also keeps this step from running twice.
                ChangeGamePlayMode();
                SetActive(m_evtRoulletteChance, false);
                if (m_evtJackPot) {
                    engine::Transform& t = m_evtJackPot->GetTransform();
                    // The opening moved the banner to the centre and doubled its size; the next
                    // event needs it back at rest.
                    t.SetLocalPosition(m_evtJackPotInitPos);
                    t.SetLocalScale(glm::vec3(1.0f));
                    m_evtJackPot->SetActive(false);
                }
                MoveCurtain(m_curtain_l, -kCurtainOpenX, 0.5f, false);
                MoveCurtain(m_curtain_r, kCurtainOpenX, 0.5f, false);
                Invoke("postJackPotEnd", 0.8f);
                Play("curopen");
            }
            break;
        default:
            break;
    }
    if (roulette) {
        // Runs in every step with the same time that DoLever received, so the spin goes on while
        // step 1 waits for it.
        roulette->Update(now);
    }
}

// Reverses ChangeJackpotMode: panel, status, cameras and field first, and time last.
void SceneGameWithPuzzle::ChangeGamePlayMode() {
    SetActive(m_jackPanel, false);
    m_status = eGameStatus::eGameStatus_GamePlay;
    SetActive(m_maincamera.Get(), true);
    SetActive(m_jpotcamera.Get(), false);
    if (GameManager* field = GameManager::Manager) {
        field->ChangeStatus(eGameManagerStatus::GamePlay);
    }
    // A quit question asked during the roulette holds time; its cancel lets play go on.
    if (m_MsgWindow && m_MsgWindow->IsShown()) {
        m_fSaveTimeScale = 1.0f;
    } else {
        engine::Time::SetTimeScale(1.0f);
    }
}

// Runs 0.8 seconds after the return, once the curtains have opened. The prize itself was granted
// in step 1, so coin slots only update the coin indicator here, shower slots start the rain, and
// item slots need nothing more.
void SceneGameWithPuzzle::postJackPotEnd() {
    SetActive(m_curtain_l, false);
    SetActive(m_curtain_r, false);
    const int slot = m_JackPotSelectSlot;
    GameManager* field = GameManager::Manager;
    if (field) {
        if (slot <= ToInt(eLotteSlot::GetCoin_End)) {
            field->SetUIIndicator(GameManager::kUICoin);
        } else if (slot <= ToInt(eLotteSlot::DropCoin_End)) {
            constexpr int kShower[] = {20, 30, 40, 50};
            // The offset from the first shower slot picks the amount: 0 gives 20 and 2 gives 40.
            // The four shower slots must therefore stay consecutive and in this order.
            const int shower = kShower[slot - ToInt(eLotteSlot::DropCoin_20)];
            field->StartShowerCoin(shower);
            if (m_JackpotMachine && !m_JackpotMachine->m_record.prizes.empty()) {
                // The last record is the one step 1 added for this same event.
                m_JackpotMachine->m_record.prizes.back().shower = shower;
            }
        }
    }
    if (m_JackpotMachine) {
        // Trails the events count by one while a jackpot is still running.
        ++m_JackpotMachine->m_record.completed;
    }
}
