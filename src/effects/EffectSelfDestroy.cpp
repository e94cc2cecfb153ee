/*
 * Looks each frame through the particle systems of the object and its children; finding none
 * alive, or none at all, ends the object.
 */
#include "effects/EffectSelfDestroy.h"

#include <vector>

#include "platform/core/ComponentFactory.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"

ENGINE_REGISTER_COMPONENT(EffectSelfDestroy);

void EffectSelfDestroy::Update() {
    std::vector<engine::ParticleSystem*> systems;
    GetGameObject()->GetComponentsInChildren(systems, false);
    for (const engine::ParticleSystem* p : systems) {
        if (p->IsAlive(false)) {
            return;
        }
    }
    engine::Destroy(GetGameObject());
}
