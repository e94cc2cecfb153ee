/*
 * Reports the start-up and title screens and the stored choices as one JSON text. Install()
 * registers a callback with the current engine, and ToJson() reads the preferences and the
 * screens' static instances when it runs. The init and title parts appear only while their
 * instance exists, so a reader must expect either to be missing.
 */
#include "scenes/FrontEndDump.h"

#include <array>
#include <nlohmann/json.hpp>

#include "definitions/GameDefine.h"
#include "definitions/GlobalData.h"
#include "platform/app/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/storage/PrefStore.h"
#include "scenes/SceneInit.h"
#include "scenes/SceneTitle.h"

namespace {

// The code is an index into the tags, so their order must follow the numbering of NationCode: 2
// gives "jp", while -1 or 11 gives "?".
std::string NationTag(int code) {
    static constexpr std::array<const char*, 11> kTags = {"en", "ko", "jp", "cn", "tw", "ru",
                                                          "sp", "fr", "tr", "de", "id"};
    return code >= 0 && code < static_cast<int>(kTags.size()) ? kTags[static_cast<size_t>(code)]
                                                              : "?";
}

}  // namespace

void FrontEndDump::Install() {
    static const engine::Engine* installedIn = nullptr;
    engine::Engine* engine = engine::Engine::Current();
    if (!engine || engine == installedIn) {
        return;
    }
    installedIn = engine;
    engine->AddDumpSection("frontend", [] { return ToJson(); });
}

std::string FrontEndDump::ToJson() {
    nlohmann::json out;
    out["scene"] = engine::SceneManager::Get().ActiveScene().Name();
    engine::PrefStore& prefs = engine::PrefStore::Get();
    // A null says that no language is stored, without borrowing a number for it.
    out["lang"] = prefs.HasKey("lang") ? nlohmann::json(prefs.GetInt("lang", -1)) : nullptr;
    out["language"] = NationTag(ToInt(GameDefine::NationCode));
    // Only the presence of the key counts; its value is not read.
    out["tutorial"] = prefs.HasKey("tutorial");
    if (const SceneInit* init = SceneInit::ms_pkInstance) {
        nlohmann::json s;
        s["phase"] = init->Phase();
        s["selected"] = init->m_nowLangIdx;
        // An index outside the list gives an empty name instead of reading past its ends.
        s["selected_name"] = init->m_nowLangIdx >= 0 &&
                                     init->m_nowLangIdx < static_cast<int>(init->m_LangList.size())
                                 ? init->m_LangList[static_cast<size_t>(init->m_nowLangIdx)]
                                 : "";
        s["prompt"] = init->m_displayLangIdx;
        s["waiting_icon"] = init->m_bNeedTapjoyConnect;
        out["init"] = s;
    }
    if (const SceneTitle* title = SceneTitle::ms_pkInstance) {
        nlohmann::json s;
        s["panel"] = title->OpenPanel();
        s["selected"] = title->m_nowLangIdx;
        s["button1_starts_game"] = title->m_bButton1_Start;
        s["title_art"] = title->title ? title->title->Name() : "";
        s["signing_in"] = title->mWaitingForAuth;
        out["title"] = s;
    }
    return out.dump();
}
