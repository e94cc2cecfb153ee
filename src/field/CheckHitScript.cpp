/*
 * Registers the edge detector component; its contact handler does nothing itself.
 */
#include "field/CheckHitScript.h"

#include "platform/core/ComponentFactory.h"

ENGINE_REGISTER_COMPONENT(CheckHitScript);

void CheckHitScript::Start() {}
void CheckHitScript::OnCollisionEnter(const engine::Collision&) {}
