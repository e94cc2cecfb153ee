#pragma once
// The one script that lives for the whole process, on an object kept across scene loads: runs
// the process start-up, owns the profile, the localized string table and the item database,
// holds the input lock and routes the back key to the current quit object.
//
// Lifetime: created by the first GetManager() (or by a scene that carries it) and started
// once; Manager is cleared if it is ever destroyed (tests). A second GlobalData arriving with
// a later scene removes itself so the started one, and its profile, stay. Main thread only.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "definitions/Enums.h"
#include "definitions/ItemDB.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

class UserInfo;

class GlobalData : public engine::ComponentT<GlobalData, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "GlobalData";
    static constexpr int kStringLines = ToInt(eStrIndex::Max);
    // 5 coin packs, 5 reserved lines, the all-items pack and the eight items.
    static constexpr int kItemDbLines = 19;

    // Physics settings of the cabinet, applied at start-up.
    static constexpr float kBounceThreshold = 2.0f;
    static constexpr float kSleepThreshold = 1.0f;
    static constexpr float kGravityY = -29.43f;
    static constexpr float kFixedStep = 0.02f;
    static int SolverIterations(GameQuality quality) {
        return quality == GameQuality::High ? 6 : 4;
    }

    static inline GlobalData* Manager = nullptr;
    // Finds or creates the instance and makes sure it has started.
    static GlobalData* GetManager();

    bool bStartup = false;
    // Touches, buttons and the back key are ignored while set.
    bool bInputDisable = false;
    engine::Handle<engine::GameObject> QuitObject;
    engine::Handle<engine::GameObject> prevQuitObject;
    std::unique_ptr<UserInfo> ms_UserInfo;
    bool bTutorialOK = false;
    std::vector<ItemDB> m_itemdbcontainer;
    std::vector<std::string> m_strlist;

    GlobalData();
    // A copy (Instantiate) is a fresh, unstarted instance.
    GlobalData(const GlobalData& other);
    ~GlobalData() override;

    void Awake() override;
    void OnDestroy() override;

    void Startup();

    // Line `index` of the string table; an index outside it gives an empty text (reported).
    const std::string& GetString(int index) const;
    const std::string& GetString(eStrIndex index) const { return GetString(ToInt(index)); }
    // The resource name for the current language: defaultname plus its suffix ("_ko", ...).
    static std::string GetNation(std::string_view defaultname);
    // Rows of the item database; an index past the rows gives an empty row (reported).
    const ItemDB& GetCoinDB(int index) const;
    const ItemDB& GetItemDB(int index) const;

    // False when code is already the language (or is none). Otherwise stores it and reloads
    // both texts.
    bool ChangeNationCode(eNATIONCODE code);
    void SetTutorialOK();

    // The back-key chain: one level of memory (see RestoreQuitObject).
    void SetQuitObject(engine::GameObject* obj, bool bReset);
    void RestoreQuitObject();
    void ResetQuitObject();
    // Sends "OnEscFunc" to the quit object unless input is disabled or it is gone.
    void CallQuitObject();

    // Leaving the game scene: locks input, saves the profile and the field, forgets the chain.
    void GameEnd();
    // Stops game time and asks the platform to quit.
    void ApplicationQuit();

    // Fixed step, multi-touch and the physics world's settings.
    static void ApplyEngineSettings(GameQuality quality);

private:
    void LoadStringTable();
    void LoadItemDB();
};
