#include "field/DropCoinScript.h"

#include "platform/core/ComponentFactory.h"

ENGINE_REGISTER_COMPONENT(DropCoinScript);

DropCoinScript::DropCoinScript() {}
DropCoinScript::DropCoinScript(const DropCoinScript& other) : ComponentT(other) {}
void DropCoinScript::Update() {}
void DropCoinScript::OnCollisionEnter(const engine::Collision&) {}
