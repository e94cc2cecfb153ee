/*
 * Describes the game's windows as one JSON object for the state dump. Install hands the current
 * engine a callback, and ToJson reads the globals and the scene's panels when that callback runs,
 * not when it is registered. A panel that does not exist leaves its key out, so without a game
 * scene only time_scale and quit_object remain.
 */
#include "ui/WindowsDump.h"

#include <nlohmann/json.hpp>

#include "definitions/GlobalData.h"
#include "platform/app/Engine.h"
#include "platform/time/Time.h"
#include "scenes/SceneGameWithPuzzle.h"
#include "ui/FigureWindow.h"
#include "ui/MenuScript.h"
#include "ui/MsgWindow.h"
#include "ui/ShopScript.h"

void WindowsDump::Install() {
    // Holds the engine rather than a plain flag, so a different engine gets the section too.
    static const engine::Engine* installedIn = nullptr;
    engine::Engine* engine = engine::Engine::Current();
    if (!engine || engine == installedIn) {
        return;
    }
    installedIn = engine;
    engine->AddDumpSection("windows", [] { return ToJson(); });
}

std::string WindowsDump::ToJson() {
    nlohmann::json out;
    out["time_scale"] = engine::Time::TimeScale();
    const GlobalData* global = GlobalData::Manager;
    const engine::GameObject* quit = global ? global->QuitObject.Get() : nullptr;
    out["quit_object"] = quit ? quit->Name() : "";
    const SceneGameWithPuzzle* scene = SceneGameWithPuzzle::ms_pkInstance;
    if (const ShopScript* shop = scene ? scene->m_ShopPanel : nullptr) {
        out["shop"] = {{"open", shop->m_bOpen}, {"tab", shop->m_tabindex}};
    }
    if (const MenuScript* menu = scene ? scene->m_MenuPanel : nullptr) {
        // The reference may be empty; "viewer" then reads false.
        const FigureWindow* viewer = menu->m_figureWindow.Get();
        out["menu"] = {{"open", menu->m_bOpen},
                       {"tab", menu->m_tabindex},
                       {"viewer", viewer && viewer->GetGameObject()->ActiveSelf()}};
    }
    if (const MsgWindow* msg = scene ? scene->m_MsgWindow : nullptr) {
        out["message"] = {{"shown", msg->IsShown()}, {"text", msg->Text()}};
    }
    return out.dump();
}
