/*
 * Registers a callback with the engine that builds a JSON snapshot of the tutorial when asked.
 * ToJson only reads, through the global data, tutorial scene and game manager singletons, and
 * copes with each being absent.
 */
#include "scenes/TutorialDump.h"

#include <nlohmann/json.hpp>

#include "definitions/GlobalData.h"
#include "field/GameManager.h"
#include "platform/app/Engine.h"
#include "scenes/SceneTutorial.h"
#include "scenes/TutorialWindow.h"
#include "ui/MsgWindow.h"
#include "ui/OkWindow.h"

void TutorialDump::Install() {
    // Remembers the engine rather than a plain flag, so a different engine still gets its own
    // section.
    static const engine::Engine* installedIn = nullptr;
    engine::Engine* engine = engine::Engine::Current();
    if (!engine || engine == installedIn) {
        return;
    }
    installedIn = engine;
    engine->AddDumpSection("tutorial", [] { return ToJson(); });
}

std::string TutorialDump::ToJson() {
    nlohmann::json out;
    const GlobalData* global = GlobalData::Manager;
    out["tutorial_done"] = global && global->bTutorialOK;
    const SceneTutorial* scene = SceneTutorial::ms_pkInstance;
    out["active"] = scene != nullptr;
    // Without a tutorial scene the section holds just the two keys set so far.
    if (!scene) {
        return out.dump();
    }
    out["lesson"] = scene->m_exercise;
    out["step"] = scene->m_tutorialIndex;
    out["talk_shown"] = scene->TalkShown();
    out["ok_window"] = scene->m_OkWindow && scene->m_OkWindow->IsShown();
    out["question"] = scene->m_MsgWindow && scene->m_MsgWindow->IsShown();
    if (scene->m_TutorialWindow) {
        out["text"] = scene->m_TutorialWindow->TextName();
    }
    // These two keys are left out, not zeroed, when there is no game manager.
    if (const GameManager* gm = GameManager::Manager) {
        out["tutorial_coins"] = gm->m_tutorialCoin;
        out["hearts"] = gm->m_shotcoin_cannum;
    }
    return out.dump();
}
