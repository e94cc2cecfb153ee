#include "field/PayFlier.h"

#include "platform/core/ComponentFactory.h"

ENGINE_REGISTER_COMPONENT(PayFlier);

void PayFlier::Awake() {}
void PayFlier::Update() {}
