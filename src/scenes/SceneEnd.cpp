/*
 * Counts updates and, from the eleventh on, asks GlobalData to quit, since the counter must exceed
 * ten.
 */
#include "scenes/SceneEnd.h"

#include "definitions/GlobalData.h"
#include "platform/core/ComponentFactory.h"
#include "scenes/FrontEndDump.h"

ENGINE_REGISTER_COMPONENT(SceneEnd);

void SceneEnd::Awake() {
    GlobalData::GetManager();
    FrontEndDump::Install();
}

void SceneEnd::Update() {
    ++m_frameindex;
    if (m_frameindex > kQuitAfterFrames) {
        GlobalData::GetManager()->ApplicationQuit();
    }
}
