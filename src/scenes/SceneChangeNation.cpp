/*
 * Counts updates and requests the title scene on the second; the equality test keeps later updates
 * from requesting it again.
 */
#include "scenes/SceneChangeNation.h"

#include "definitions/GlobalData.h"
#include "platform/core/ComponentFactory.h"
#include "platform/core/SceneManager.h"
#include "scenes/FrontEndDump.h"

ENGINE_REGISTER_COMPONENT(SceneChangeNation);

void SceneChangeNation::Awake() {
    GlobalData::GetManager();
    FrontEndDump::Install();
}

void SceneChangeNation::Update() {
    ++m_nFrame;
    if (m_nFrame == kLoadFrame) {
        engine::SceneManager::Get().LoadScene("SceneTitle");
    }
}
