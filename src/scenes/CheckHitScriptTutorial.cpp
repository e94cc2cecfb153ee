#include "scenes/CheckHitScriptTutorial.h"

#include "field/GameManager.h"
#include "platform/core/ComponentFactory.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"

ENGINE_REGISTER_COMPONENT(CheckHitScriptTutorial);

// Known before the first physics step, which comes before the first Start.
void CheckHitScriptTutorial::Awake() {
    m_bHitOkObject = GetGameObject()->Name() == "hit_ok";
}

void CheckHitScriptTutorial::OnCollisionEnter(const engine::Collision& collision) {
    GameManager* gm = GameManager::Manager;
    if (!gm) {
        return;
    }
    // A coin's collider may sit on a child; the body's object is the coin.
    engine::GameObject* obj =
        collision.rigidbody ? collision.rigidbody->GetGameObject() : collision.gameObject;
    gm->FallObjectTutorial(obj, m_bHitOkObject);
}
