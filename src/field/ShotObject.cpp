/*
 * Carries one shot from launch to its end. SetShot and SetShotTutorial fix the mode flags and
 * share launch; the flight then ends in OnTriggerEnter or, if it strays, in Update. Both ends
 * report through ShotEnd, clear bUsed and switch the object off, and bUsed keeps a flight from
 * being reported twice.
 */
#include "field/ShotObject.h"

#include <glm/geometric.hpp>

#include "definitions/GameDefine.h"
#include "field/BossMonster.h"
#include "field/GameManager.h"
#include "field/Monster.h"
#include "platform/core/ComponentFactory.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "scenes/TutorialMonster.h"

ENGINE_REGISTER_COMPONENT(ShotObject);

void ShotObject::launch(const glm::vec3& pos, const glm::vec3& force) {
    bUsed = true;
    GetGameObject()->SetActive(true);
    GetTransform().SetLocalPosition(pos);
    if (auto* body = GetGameObject()->GetComponent<engine::RigidBody>()) {
        // The value named force is set as the velocity, replacing what a reused shot still had
        // from its last flight.
        body->SetVelocity(force);
    }
}

void ShotObject::SetShot(bool bBossMode, const glm::vec3& pos, const glm::vec3& force) {
    m_bTutorial = false;
    m_bBossMode = bBossMode;
    launch(pos, force);
}

void ShotObject::SetShotTutorial(const glm::vec3& pos, const glm::vec3& force) {
    m_bTutorial = true;
    m_bBossMode = false;
    launch(pos, force);
    if (GameManager* gm = GameManager::Manager) {
        gm->PlaySound("shot");
    }
}

void ShotObject::Update() {
    // Measured from the world origin, not from the launch point. The bUsed test keeps an idle shot
    // from reporting a miss.
    if (bUsed && glm::length(GetTransform().Position()) > straydistance) {
        if (GameManager* gm = GameManager::Manager) {
            gm->ShotEnd(false);
        }
        bUsed = false;
        GetGameObject()->SetActive(false);
    }
}

void ShotObject::OnTriggerEnter(engine::Collider& other) {
    // Two triggers reached in the same step: the shot ended at the first.
    if (!bUsed) {
        return;
    }
    bool hit = false;
    engine::GameObject* obj = other.GetGameObject();
    if (obj && obj->NameHashValue() == static_cast<uint32_t>(GameDefine::bodyhashcode)) {
        // The collider sits on the "body" child, while the monster scripts sit on its parent.
        // Reaching a parent already makes it a hit, even if the script for the current mode is not
        // there.
        if (engine::GameObject* monster = obj->Parent()) {
            hit = true;
            // The tutorial flag is tested first, then the boss flag, so exactly one kind of script
            // is tried per contact.
            if (m_bTutorial) {
                if (auto* tmon = monster->GetComponent<TutorialMonster>()) {
                    tmon->OnHit();
                }
            } else if (m_bBossMode) {
                if (auto* boss = monster->GetComponent<BossMonster>()) {
                    boss->OnHit();
                }
            } else if (auto* mon = monster->GetComponent<Monster>()) {
                mon->OnHit();
            }
        }
    }
    if (GameManager* gm = GameManager::Manager) {
        gm->ShotEnd(hit);
    }
    bUsed = false;
    GetGameObject()->SetActive(false);
}
