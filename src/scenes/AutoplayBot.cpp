#include "scenes/AutoplayBot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "definitions/GlobalData.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/time/Time.h"
#include "platform/ui/UIControl.h"
#include "profile/UserInfo.h"
#include "scenes/SceneGameWithPuzzle.h"

namespace {

const bool s_registered = [] {
    engine::BotInputBackend::RegisterAutoplayBrain(
        [](uint64_t seed) { return std::make_unique<AutoplayBot>(seed); });
    return true;
}();

// Frames a tap stays down: a quick finger, long enough to be a press.
constexpr int kTapFrames = 3;
// Part of the touch area's width the finger uses; its very edges are awkward to reach.
constexpr float kReach = 0.8f;

constexpr std::array<const char*, 8> kItemButtons = {"OnMyItem1", "OnMyItem2", "OnMyItem3",
                                                     "OnMyItem4", "OnMyItem5", "OnMyItem6",
                                                     "OnMyItem7", "OnMyItem8"};

bool InputLocked() {
    return GlobalData::Manager && GlobalData::Manager->bInputDisable;
}

}  // namespace

AutoplayBot::AutoplayBot(uint64_t seed) : AutoplayBot(seed, Pace{}) {}

AutoplayBot::AutoplayBot(uint64_t seed, Pace pace)
    : m_pace(pace), m_rng(seed ^ 0x9e3779b97f4a7c15ull) {
    m_nextItem = Uniform(m_pace.itemMin, m_pace.itemMax);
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

void AutoplayBot::Think(engine::BotHands& hands, engine::AppEvents& events) {
    m_now = engine::Time::RealTimeSinceStartup();
    if (continueTap(hands)) {
        return;
    }
    if (backgroundTrip(events)) {
        hands.held = false;  // the phone is in the pocket
        m_holding = false;
        return;
    }
    if (answerWindow(hands) || throughFrontEnd(hands)) {
        return;
    }
    SceneGameWithPuzzle* scene = SceneGameWithPuzzle::ms_pkInstance;
    if (!scene || InputLocked() || scene->m_status != eGameStatus::eGameStatus_GamePlay) {
        hands.held = false;
        m_holding = false;
        return;
    }
    if (m_now >= m_nextBack && !hands.held) {
        m_nextBack = m_now + Uniform(m_pace.backMin, m_pace.backMax);
        hands.back = true;  // and then think better of it: the question gets a Cancel
        return;
    }
    if (useItem(hands, *scene)) {
        return;
    }
    play(hands, *scene);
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
    m_holding = false;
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
    if (m_now >= m_nextBackground && SceneGameWithPuzzle::ms_pkInstance) {
        m_nextBackground = m_now + Uniform(m_pace.awayMin, m_pace.awayMax);
        m_resumeAt = m_now + Uniform(1.0, 4.0);
        events.pause = true;
        return true;
    }
    return false;
}

bool AutoplayBot::answerWindow(engine::BotHands& hands) {
    // A question's Cancel keeps the game going; a notice has only OK.
    engine::UIControl* button = FindControlNamed("msg_c_2");
    if (!button) {
        button = FindControlNamed("msg_c_1");
    }
    if (!button) {
        button = FindControlNamed("msg_ok");
    }
    if (!button) {
        m_answerAt = -1.0;
        return false;
    }
    hands.held = false;
    m_holding = false;
    if (m_answerAt < 0.0) {
        m_answerAt = m_now + Uniform(0.4, 1.5);  // reading it
    } else if (m_now >= m_answerAt) {
        m_answerAt = -1.0;
        tapControl(hands, button);
    }
    return true;
}

bool AutoplayBot::useItem(engine::BotHands& hands, SceneGameWithPuzzle& /*scene*/) {
    const UserInfo* user = UserInfo::Manager;
    switch (m_itemStep) {
        case ItemStep::None: {
            if (m_now < m_nextItem || !user) {
                return false;
            }
            m_nextItem = m_now + Uniform(m_pace.itemMin, m_pace.itemMax);
            std::vector<int> owned;
            for (int i = 0; i < static_cast<int>(kItemButtons.size()); ++i) {
                if (user->m_item_itm[static_cast<size_t>(i)] > 0) {
                    owned.push_back(i);
                }
            }
            if (owned.empty()) {
                return false;
            }
            m_item = owned[std::uniform_int_distribution<size_t>(0, owned.size() - 1)(m_rng)];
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
            tapControl(hands, FindControl(kItemButtons[static_cast<size_t>(m_item)]));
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

void AutoplayBot::play(engine::BotHands& hands, SceneGameWithPuzzle& scene) {
    const UserInfo* user = UserInfo::Manager;
    if (m_now >= m_phaseEnd) {
        m_holding = !m_holding;
        if (m_holding && user && user->CoinNum <= 0) {
            m_holding = false;
            m_phaseEnd = m_now + Uniform(10.0, 30.0);  // out of coins: wait for a few
        } else {
            m_phaseEnd = m_now + (m_holding ? Uniform(2.0, 10.0) : Uniform(0.3, 2.0));
        }
        if (m_holding) {
            m_u = m_targetU = static_cast<float>(Uniform(-1.0, 1.0));
            m_nextAim = m_now + Uniform(0.5, 2.0);
        }
    }
    if (m_holding && user && user->CoinNum <= 0) {
        m_holding = false;  // out of coins: the finger comes off and waits for a few
        m_phaseEnd = m_now + Uniform(10.0, 30.0);
    }
    if (!m_holding) {
        hands.held = false;
        return;
    }
    if (m_now >= m_nextAim) {
        m_targetU = static_cast<float>(Uniform(-1.0, 1.0));
        m_nextAim = m_now + Uniform(0.5, 2.0);
    }
    // The finger slides, it does not jump: about one area width per second at most.
    const float step = 2.0f * static_cast<float>(engine::Time::UnscaledDeltaTime());
    m_u += std::clamp(m_targetU - m_u, -step, step);
    const auto at = TouchAreaPoint(scene, m_u);
    if (!at) {
        hands.held = false;
        return;
    }
    hands.held = true;
    hands.position = *at;
}
