#include "scenes/AutoplayBot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "definitions/GameDefine.h"
#include "definitions/GlobalData.h"
#include "field/BossMonster.h"
#include "field/GameManager.h"
#include "field/Monster.h"
#include "platform/app/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/time/Time.h"
#include "platform/ui/UIControl.h"
#include "profile/UserInfo.h"
#include "scenes/FieldInvariants.h"
#include "scenes/SceneGameWithPuzzle.h"

namespace {

const bool s_registered = [] {
    engine::BotInputBackend::RegisterAutoplayBrain([](uint64_t seed) {
        const engine::Engine* engine = engine::Engine::Current();
        return std::make_unique<AutoplayBot>(
            seed, AutoplayBot::ProfileNamed(engine ? engine->Config().bot : "good"));
    });
    return true;
}();

// Frames a tap stays down: a quick finger, long enough to be a press.
constexpr int kTapFrames = 3;
// Part of the touch area's width the finger uses; its very edges are awkward to reach.
constexpr float kReach = 0.8f;

constexpr std::array<const char*, 8> kItemButtons = {"OnMyItem1", "OnMyItem2", "OnMyItem3",
                                                     "OnMyItem4", "OnMyItem5", "OnMyItem6",
                                                     "OnMyItem7", "OnMyItem8"};

// The items, as the owned-item list numbers them.
constexpr int kIce = 0, kWall = 1, kUnlimited = 2, kMultiShot = 3, kDoubleShot = 4, kLucky = 5,
              kRandomFigure = 6, kDoubleCoin = 7;
// A field with this many coins is worth walls, ice and double coin.
constexpr size_t kBusyField = 30;
// Coin packs on the shop's coin tab.
constexpr int kCoinPacks = 5;

bool InputLocked() {
    return GlobalData::Manager && GlobalData::Manager->bInputDisable;
}

}  // namespace

AutoplayBot::AutoplayBot(uint64_t seed, Profile profile) : AutoplayBot(seed, Pace{}, profile) {}

AutoplayBot::AutoplayBot(uint64_t seed, Pace pace, Profile profile)
    : m_profile(profile), m_pace(pace), m_rng(seed ^ 0x9e3779b97f4a7c15ull) {
    // A good player keeps an eye on its items from the start.
    m_nextItem = m_profile == Profile::Good ? 1.0 : Uniform(m_pace.itemMin, m_pace.itemMax);
    m_nextBack = Uniform(m_pace.backMin, m_pace.backMax);
    m_nextBackground = Uniform(m_pace.awayMin, m_pace.awayMax);
}

double AutoplayBot::Uniform(double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(m_rng);
}

std::optional<glm::vec2> AutoplayBot::ScreenPointOf(const engine::GameObject* obj) {
    if (!obj) {
        return std::nullopt;
    }
    engine::Camera* cam = engine::Camera::ForLayer(obj->Layer());
    if (!cam) {
        return std::nullopt;
    }
    const glm::vec3 p = cam->WorldToScreenPoint(obj->GetTransform().Position());
    const glm::vec2 screen = engine::Camera::ScreenSize();
    if (p.z <= 0.0f || p.x < 0.0f || p.y < 0.0f || p.x >= screen.x || p.y >= screen.y) {
        return std::nullopt;
    }
    return glm::vec2(p);
}

engine::UIControl* AutoplayBot::FindControl(std::string_view method) {
    engine::UIControl* found = nullptr;
    engine::SceneManager::Get().ForEachObject([&](engine::GameObject* obj) {
        if (found || !obj->ActiveInHierarchy()) {
            return;
        }
        auto* control = obj->GetComponent<engine::UIControl>();
        if (control && control->IsInteractable() && control->Method() == method) {
            found = control;
        }
    });
    return found;
}

engine::UIControl* AutoplayBot::FindControlNamed(std::string_view objectName) {
    engine::UIControl* found = nullptr;
    engine::SceneManager::Get().ForEachObject([&](engine::GameObject* obj) {
        if (found || !obj->ActiveInHierarchy() || obj->Name() != objectName) {
            return;
        }
        auto* control = obj->GetComponent<engine::UIControl>();
        if (control && control->IsInteractable()) {
            found = control;
        }
    });
    return found;
}

AutoplayBot::Profile AutoplayBot::ProfileNamed(std::string_view name) {
    return name == "casual" ? Profile::Casual : Profile::Good;
}

void AutoplayBot::Think(engine::BotHands& hands, engine::AppEvents& events) {
    m_now = engine::Time::RealTimeSinceStartup();
    if (continueTap(hands)) {
        return;
    }
    if (backgroundTrip(events)) {
        hands.held = false;  // the phone is in the pocket
        return;
    }
    if (m_shopStep != ShopStep::None) {
        hands.held = false;
        buyCoins(hands);
        return;
    }
    if (answerWindow(hands) || throughFrontEnd(hands)) {
        return;
    }
    SceneGameWithPuzzle* scene = SceneGameWithPuzzle::ms_pkInstance;
    if (!scene || InputLocked() || scene->m_status != eGameStatus::eGameStatus_GamePlay) {
        hands.held = false;
        return;
    }
    if (m_now >= m_nextBack && !hands.held) {
        m_nextBack = m_now + Uniform(m_pace.backMin, m_pace.backMax);
        hands.back = true;  // and then think better of it: the question gets a Cancel
        return;
    }
    if (useItem(hands)) {
        return;
    }
    const UserInfo* user = UserInfo::Manager;
    if (user && user->CoinNum <= 0) {
        hands.held = false;
        buyCoins(hands);  // or wait for a few to come back
        return;
    }
    if (m_profile == Profile::Good) {
        playGood(hands, *scene);
    } else {
        playCasual(hands, *scene);
    }
}

bool AutoplayBot::continueTap(engine::BotHands& hands) {
    if (m_tapFrames <= 0) {
        return false;
    }
    --m_tapFrames;
    hands.position = m_tapAt;
    hands.held = m_tapFrames > 0;
    return true;
}

void AutoplayBot::startTap(engine::BotHands& hands, glm::vec2 at) {
    m_tapAt = at;
    m_tapFrames = kTapFrames;
    hands.held = true;
    hands.position = at;
}

bool AutoplayBot::tapControl(engine::BotHands& hands, engine::UIControl* control) {
    const auto at = control ? ScreenPointOf(control->GetGameObject()) : std::nullopt;
    if (!at) {
        return false;
    }
    startTap(hands, *at);
    return true;
}

bool AutoplayBot::backgroundTrip(engine::AppEvents& events) {
    if (m_resumeAt >= 0.0) {
        if (m_now >= m_resumeAt) {
            m_resumeAt = -1.0;
            events.resume = true;
        }
        return true;
    }
    if (m_now >= m_nextBackground && SceneGameWithPuzzle::ms_pkInstance &&
        m_shopStep == ShopStep::None) {
        m_nextBackground = m_now + Uniform(m_pace.awayMin, m_pace.awayMax);
        m_resumeAt = m_now + Uniform(1.0, 4.0);
        events.pause = true;
        return true;
    }
    return false;
}

bool AutoplayBot::answerWindow(engine::BotHands& hands) {
    // A question's Cancel keeps the game going; a notice has only OK. The windows' buttons
    // are looked up now and then (a look over the whole scene each frame costs more than the
    // rest of the bot), and asked each frame whether they are up.
    if (m_now >= m_nextButtonLook) {
        m_nextButtonLook = m_now + 1.0;
        m_buttons.clear();
        // The names' hashes first: a look at every object of the scene.
        constexpr uint32_t kCancel = engine::NameHash("msg_c_2");
        constexpr uint32_t kYes = engine::NameHash("msg_c_1");
        constexpr uint32_t kOk = engine::NameHash("msg_ok");
        engine::SceneManager::Get().ForEachObject([&](engine::GameObject* obj) {
            const uint32_t hash = obj->NameHashValue();
            if (hash != kCancel && hash != kYes && hash != kOk) {
                return;
            }
            const std::string& name = obj->Name();
            const int rank = name == "msg_c_2"   ? 0
                             : name == "msg_c_1" ? 1
                             : name == "msg_ok"  ? 2
                                                 : -1;
            if (rank >= 0) {
                if (auto* control = obj->GetComponent<engine::UIControl>()) {
                    m_buttons.push_back({rank, control});
                }
            }
        });
        std::stable_sort(m_buttons.begin(), m_buttons.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    engine::UIControl* button = nullptr;
    for (const auto& [rank, handle] : m_buttons) {
        engine::UIControl* control = handle.Get();
        if (control && control->GetGameObject()->ActiveInHierarchy() && control->IsInteractable()) {
            button = control;
            break;
        }
    }
    if (!button) {
        m_answerAt = -1.0;
        return false;
    }
    hands.held = false;
    if (m_answerAt < 0.0) {
        m_answerAt = m_now + Uniform(0.4, 1.5);  // reading it
    } else if (m_now >= m_answerAt) {
        m_answerAt = -1.0;
        tapControl(hands, button);
    }
    return true;
}

int AutoplayBot::chooseItem() {
    const UserInfo* user = UserInfo::Manager;
    const GameManager* gm = GameManager::Manager;
    if (!user || !gm) {
        return -1;
    }
    auto owned = [&](int item) { return user->m_item_itm[static_cast<size_t>(item)] > 0; };
    if (m_profile == Profile::Casual) {
        std::vector<int> mine;
        for (int i = 0; i < static_cast<int>(kItemButtons.size()); ++i) {
            if (owned(i)) {
                mine.push_back(i);
            }
        }
        if (mine.empty()) {
            return -1;
        }
        return mine[std::uniform_int_distribution<size_t>(0, mine.size() - 1)(m_rng)];
    }
    // Against a boss every shot counts: more shots, and no waiting for hearts.
    // The boss may be gone since the bot last looked: the handle says so.
    const engine::GameObject* bossObject = m_boss.Get();
    const auto* boss = bossObject ? bossObject->GetComponent<BossMonster>() : nullptr;
    if (boss && !boss->IsDefeated() && boss->m_fEndTime - engine::Time::GameTime() > 6.0) {
        if (!gm->m_bUnlimited && owned(kUnlimited)) {
            return kUnlimited;
        }
        if (!gm->m_bMultiShot && owned(kMultiShot)) {
            return kMultiShot;
        }
        if (!gm->m_bDoubleShot && owned(kDoubleShot)) {
            return kDoubleShot;
        }
        return -1;
    }
    if (gm->m_bBossMode) {
        return -1;
    }
    if (owned(kRandomFigure)) {
        return kRandomFigure;
    }
    if (owned(kLucky) && user->JackPotPoint < 0.8f && !gm->m_bLevelUpIng) {
        return kLucky;
    }
    // A full field pays off better with walls up, an icy floor and double coins.
    if (FieldInvariants::FieldCoins().size() >= kBusyField) {
        if (owned(kWall) && m_now >= m_wallUntil) {
            return kWall;
        }
        if (owned(kIce) && m_now >= m_iceUntil) {
            return kIce;
        }
        if (owned(kDoubleCoin) && !gm->m_bDoubleCoin) {
            return kDoubleCoin;
        }
    }
    // Shot items kept beyond what the next boss needs are spent on the rail.
    for (int item : {kUnlimited, kMultiShot, kDoubleShot}) {
        if (user->m_item_itm[static_cast<size_t>(item)] > 2) {
            return item;
        }
    }
    return -1;
}

bool AutoplayBot::useItem(engine::BotHands& hands) {
    switch (m_itemStep) {
        case ItemStep::None: {
            if (m_now < m_nextItem) {
                return false;
            }
            // A good player looks at its items every second; a casual one now and then.
            m_nextItem =
                m_now +
                (m_profile == Profile::Good ? 1.0 : Uniform(m_pace.itemMin, m_pace.itemMax));
            const int item = chooseItem();
            if (item < 0) {
                return false;
            }
            m_item = item;
            if (!tapControl(hands, FindControl("OnMyItemView"))) {
                return false;
            }
            m_itemStep = ItemStep::ListOpening;
            m_itemStepAt = m_now + Uniform(0.5, 1.2);
            return true;
        }
        case ItemStep::ListOpening:
            hands.held = false;
            if (m_now < m_itemStepAt) {
                return true;
            }
            m_itemStepAt = m_now + Uniform(0.5, 1.0);
            m_itemStep = ItemStep::ItemTapped;
            if (tapControl(hands, FindControl(kItemButtons[static_cast<size_t>(m_item)]))) {
                // Walls and ice last about half a minute; the good player counts it off.
                if (m_item == kWall) {
                    m_wallUntil = m_now + 35.0;
                } else if (m_item == kIce) {
                    m_iceUntil = m_now + 35.0;
                }
            }
            return true;
        case ItemStep::ItemTapped:
            hands.held = false;
            if (m_now < m_itemStepAt) {
                return true;
            }
            m_itemStep = ItemStep::None;
            // Using an item closes the list; if it is still open, close it again.
            if (FindControl(kItemButtons[static_cast<size_t>(m_item)])) {
                tapControl(hands, FindControl("OnMyItemView"));
            }
            return true;
    }
    return false;
}

bool AutoplayBot::buyCoins(engine::BotHands& hands) {
    const UserInfo* user = UserInfo::Manager;
    const GlobalData* global = GlobalData::Manager;
    if (!user || !global) {
        m_shopStep = ShopStep::None;
        return false;
    }
    // The dearest pack the crystals pay for.
    int pack = -1;
    for (int j = 0; j < kCoinPacks; ++j) {
        const int price = global->GetCoinDB(j).cash1;
        if (price > 0 && price <= user->Cash) {
            pack = j;
        }
    }
    if (m_shopStep != ShopStep::None && m_now < m_shopStepAt) {
        return true;
    }
    const double wait = Uniform(0.6, 1.2);
    switch (m_shopStep) {
        case ShopStep::None:
            if (m_profile != Profile::Good || m_now < m_nextShop || pack < 0) {
                return false;
            }
            // Without a shop button (or crystals) it comes back later.
            m_nextShop = m_now + 60.0;
            if (!tapControl(hands, FindControl("OnShopOpenCoin"))) {
                return false;
            }
            m_shopStep = ShopStep::Opening;
            break;
        case ShopStep::Opening: {
            const std::string method = "BuyCoin" + std::to_string(std::max(pack, 0));
            if (pack >= 0 && tapControl(hands, FindControl(method))) {
                m_shopStep = ShopStep::PackTapped;
            } else {
                // No coin tab came up (a build without the shop): nothing to close either.
                bool open = false;
                for (int j = 0; j < kCoinPacks; ++j) {
                    open |= FindControl("BuyCoin" + std::to_string(j)) != nullptr;
                }
                m_shopStep = open ? ShopStep::Closing : ShopStep::None;
            }
            break;
        }
        case ShopStep::PackTapped:
            // "Would you like to buy?": yes.
            tapControl(hands, FindControlNamed("msg_c_1"));
            m_shopStep = ShopStep::Confirmed;
            break;
        case ShopStep::Confirmed:
            // "Purchased": OK.
            tapControl(hands, FindControlNamed("msg_ok"));
            m_shopStep = ShopStep::Closing;
            break;
        case ShopStep::Closing:
            hands.back = true;  // the shop closes on the back key
            m_shopStep = ShopStep::None;
            m_nextShop = m_now + 5.0;
            break;
    }
    m_shopStepAt = m_now + wait;
    return true;
}

std::optional<glm::vec2> AutoplayBot::TouchAreaPoint(const SceneGameWithPuzzle& scene, float u) {
    engine::GameObject* area = scene.m_toucharea.Get();
    engine::Camera* main = scene.MainCamera();
    if (!area || !main) {
        return std::nullopt;
    }
    glm::vec3 center(0.0f);
    glm::vec3 size(1.0f);
    if (auto* box = area->GetComponent<engine::BoxCollider>()) {
        center = box->Center();
        size = box->Size();
    }
    // Across the box's width through its middle: a ray through a point inside the box meets
    // it, whichever way the box lies.
    const glm::vec3 local = center + glm::vec3(0.5f * size.x * kReach * u, 0.0f, 0.0f);
    const glm::vec3 p = main->WorldToScreenPoint(area->GetTransform().TransformPoint(local));
    const glm::vec2 screen = engine::Camera::ScreenSize();
    if (p.z <= 0.0f || p.x < 0.0f || p.y < 0.0f || p.x >= screen.x || p.y >= screen.y) {
        return std::nullopt;
    }
    return glm::vec2(p);
}

std::optional<AutoplayAim::Target> AutoplayBot::pickTarget(const AutoplayAim& aim, bool& boss) {
    boss = false;
    const GameManager* gm = GameManager::Manager;
    if (!gm) {
        return std::nullopt;
    }
    if (gm->m_bBossMode) {
        m_targetSlot = -1;
        engine::GameObject* bossObject = engine::SceneManager::Get().Find("/boss");
        m_boss = bossObject;
        const auto* b = bossObject ? bossObject->GetComponent<BossMonster>() : nullptr;
        if (!b || b->IsDefeated() || !bossObject->ActiveInHierarchy()) {
            return std::nullopt;
        }
        boss = true;
        AutoplayAim::Target t;
        t.x = bossObject->GetTransform().Position().x;
        switch (b->m_status) {
            case eBossStatus::eBossStatus_MoveRight:
                t.velocityX = -b->m_movespeed;
                t.turnX = b->m_targetx;
                break;
            case eBossStatus::eBossStatus_MoveLeft:
                t.velocityX = b->m_movespeed;
                t.turnX = b->m_targetx;
                break;
            case eBossStatus::eBossStatus_ExitRight:
                t.velocityX = -BossMonster::movespeed;
                break;
            case eBossStatus::eBossStatus_ExitLeft:
                t.velocityX = BossMonster::movespeed;
                break;
            default:
                break;
        }
        return t;
    }
    m_boss.Reset();
    const float delay = 2.0f * static_cast<float>(engine::Time::UnscaledDeltaTime());
    auto railTarget = [&](int slot) -> std::optional<AutoplayAim::Target> {
        const Monster* mon = gm->m_monlist[static_cast<size_t>(slot)];
        if (!mon || !mon->m_bLive || !mon->GetGameObject()->ActiveInHierarchy()) {
            return std::nullopt;
        }
        const glm::vec3 p = mon->GetGameObject()->GetTransform().Position();
        if (p.y > Monster::hiddeny - 1.0f) {
            return std::nullopt;
        }
        AutoplayAim::Target t;
        t.x = p.x;
        t.velocityX = -GameDefine::defMonsterMoveSpeed;
        if (!aim.LeadX(t, delay)) {
            return std::nullopt;  // out of reach
        }
        return t;
    };
    // Keep shooting one monster until it falls; then the newest one in reach, which stays
    // in reach the longest.
    if (m_targetSlot >= 0) {
        if (auto t = railTarget(m_targetSlot)) {
            return t;
        }
        m_targetSlot = -1;
    }
    std::optional<AutoplayAim::Target> best;
    for (int slot = 0; slot < GameManager::monshowcount; ++slot) {
        auto t = railTarget(slot);
        if (t && (!best || t->x > best->x)) {
            best = t;
            m_targetSlot = slot;
        }
    }
    return best;
}

void AutoplayBot::playGood(engine::BotHands& hands, SceneGameWithPuzzle& scene) {
    const GameManager* gm = GameManager::Manager;
    bool boss = false;
    const AutoplayAim aim(scene, m_aimMemory);
    m_target = pickTarget(aim, boss);
    const bool hearts = gm && (gm->m_bUnlimited || gm->m_shotcoin_cannum > 0);
    if (!m_target || !hearts) {
        hands.held = false;  // nothing to hit, or nothing to shoot with: save the coins
        return;
    }
    const float delay = 2.0f * static_cast<float>(engine::Time::UnscaledDeltaTime());
    const auto at = aim.LeadPoint(*m_target, delay);
    if (!at) {
        hands.held = false;
        return;
    }
    hands.held = true;
    hands.position = *at;
}

void AutoplayBot::playCasual(engine::BotHands& hands, SceneGameWithPuzzle& scene) {
    hands.held = false;
    if (m_now < m_nextTap) {
        return;
    }
    if (m_burstLeft <= 0) {
        // A new burst, roughly towards whichever monster caught the eye.
        m_burstLeft = static_cast<int>(Uniform(3.0, 11.0));
        bool boss = false;
        const auto t = pickTarget(AutoplayAim(scene, m_aimMemory), boss);
        m_burstX = t ? t->x : static_cast<float>(Uniform(-3.0, 3.0));
    }
    const float x = m_burstX + static_cast<float>(Uniform(-0.8, 0.8));
    auto at = AutoplayAim(scene, m_aimMemory).ScreenPointFor(x);
    if (!at) {
        at = TouchAreaPoint(scene, static_cast<float>(Uniform(-1.0, 1.0)));
    }
    if (at) {
        startTap(hands, *at);
    }
    --m_burstLeft;
    if (m_burstLeft > 0) {
        m_nextTap = m_now + Uniform(0.2, 0.6);
    } else {
        // A breath between bursts; now and then a longer look away.
        m_nextTap = m_now + (Uniform(0.0, 1.0) < 0.15 ? Uniform(15.0, 45.0) : Uniform(1.5, 8.0));
    }
}
