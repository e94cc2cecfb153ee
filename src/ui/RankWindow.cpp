/*
 * Moves the page to its scene-set position, then deactivates it, at Start.
 */
#include "ui/RankWindow.h"

#include "platform/core/ComponentFactory.h"
#include "platform/core/GameObject.h"

ENGINE_REGISTER_COMPONENT(RankWindow);

void RankWindow::Start() {
    GetGameObject()->GetTransform().SetLocalPosition(showpos);
    GetGameObject()->SetActive(false);
}
