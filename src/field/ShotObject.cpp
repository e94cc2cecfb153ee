#include "field/ShotObject.h"

#include "platform/core/ComponentFactory.h"

ENGINE_REGISTER_COMPONENT(ShotObject);

void ShotObject::OnTriggerEnter(engine::Collider&) {}
