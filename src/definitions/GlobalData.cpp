/*
 * Starts the game's shared services once and then serves the localised texts, the shop's price
 * rows and the object that receives the Escape message. GetManager and Awake both lead to Startup,
 * which sets the quality, engine settings and language before it loads the tables and the profile,
 * because each step reads what an earlier one set. Manager names the one live instance. A language
 * change reloads both tables in place. At the end of a game, GameEnd saves the profile and the
 * field and flushes them together.
 */
#include "definitions/GlobalData.h"

#include <array>
#include <cstdio>
#include <optional>
#include <set>

#include "definitions/GameDefine.h"
#include "definitions/ScreenInfo.h"
#include "definitions/TextLines.h"
#include "definitions/WellRandom.h"
#include "effects/SoundManager.h"
#include "field/GameManager.h"
#include "platform/app/Engine.h"
#include "platform/core/ComponentFactory.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/storage/PrefStore.h"
#include "platform/time/Time.h"
#include "platform/ui/TextLanguage.h"
#include "profile/ProfileDump.h"
#include "profile/UserInfo.h"
#include "services/AdsMgr.h"

ENGINE_REGISTER_COMPONENT(GlobalData);

namespace {

// The position of a tag is its eNATIONCODE value, so the order must follow that enumeration: "ko"
// at 1 is KO.
constexpr std::array<const char*, 11> kNationTags = {"en", "ko", "jp", "cn", "tw", "ru",
                                                     "sp", "fr", "tr", "de", "id"};

// Each bad index is reported once: a label drawn every frame must not flood the log.
bool FirstReport(std::set<int>& reported, int index) {
    // insert reports true only when the index was not in the set yet.
    return reported.insert(index).second;
}

bool IsNation(int value) {
    // MAX itself and the special values 255 and 256 are refused, so an accepted value can index
    // the tag table.
    return value >= 0 && value < ToInt(eNATIONCODE::MAX);
}

// --lang, for headless runs and testers: wins over the stored choice for this run only.
std::optional<eNATIONCODE> NationFromCommandLine() {
    engine::Engine* e = engine::Engine::Current();
    if (!e || e->Config().language.empty()) {
        return std::nullopt;
    }
    const std::string& tag = e->Config().language;
    for (size_t i = 0; i < kNationTags.size(); ++i) {
        if (tag == kNationTags[i]) {
            return static_cast<eNATIONCODE>(i);
        }
    }
    std::fprintf(stderr, "GlobalData: unknown language '%s' ignored\n", tag.c_str());
    return std::nullopt;
}

// Han characters differ by region: labels take the form of the game's language.
void ApplyTextLanguage(eNATIONCODE code) {
    using engine::SystemLanguage;
    switch (code) {
        case eNATIONCODE::KO:
            engine::SetTextLanguage(SystemLanguage::Korean);
            break;
        case eNATIONCODE::JP:
            engine::SetTextLanguage(SystemLanguage::Japanese);
            break;
        case eNATIONCODE::CN:
            engine::SetTextLanguage(SystemLanguage::ChineseSimplified);
            break;
        case eNATIONCODE::TW:
            engine::SetTextLanguage(SystemLanguage::ChineseTraditional);
            break;
        // The remaining languages, such as Russian or French, need no regional Han forms and share
        // the English setting.
        default:
            engine::SetTextLanguage(SystemLanguage::English);
            break;
    }
}

// Later sources override earlier ones: the system language, then a valid stored choice, then the
// command line. The forced language is not written to the store, so the player's choice is still
// there at the next start.
void ChooseLanguage() {
    GameDefine::NationCode = GameDefine::GetNationCode();
    engine::PrefStore& prefs = engine::PrefStore::Get();
    if (prefs.HasKey("lang")) {
        const int stored = prefs.GetInt("lang", -1);
        if (IsNation(stored)) {
            GameDefine::NationCode = static_cast<eNATIONCODE>(stored);
        } else {
            std::fprintf(stderr,
                         "GlobalData: stored language %d is not a language; using the "
                         "system language\n",
                         stored);
        }
    }
    if (auto forced = NationFromCommandLine()) {
        GameDefine::NationCode = *forced;
    }
    ApplyTextLanguage(GameDefine::NationCode);
}

// Both limits belong to the lower step: 480 is Low, 481 and 720 are Middle, 721 is High.
GameQuality QualityFromScreen(int width) {
    if (width <= 480) {
        return GameQuality::Low;
    }
    return width <= 720 ? GameQuality::Middle : GameQuality::High;
}

// After the profile: the sound manager reads its options.
void StartSoundManager() {
    // Called for its effect of bringing the manager up; the result is not needed.
    SoundManager::GetManager();
}

// In the same frame as the profile, so both reach the store in one commit.
void SaveFieldSnapshot() {
    if (GameManager* field = GameManager::Manager) {
        field->SaveGame();
    }
}

}  // namespace

GlobalData::GlobalData() {
    m_strlist.reserve(kStringLines);
}

// Only the base part is taken from other. The string list starts empty, with its room reserved,
// and is filled when Startup runs on the copy.
GlobalData::GlobalData(const GlobalData& other) : ComponentT(other) {
    m_strlist.reserve(kStringLines);
}

GlobalData::~GlobalData() {
    // A duplicate that goes away must not clear the pointer to the started instance.
    if (Manager == this) {
        Manager = nullptr;
    }
}

GlobalData* GlobalData::GetManager() {
    if (Manager) {
        return Manager;
    }
    if (auto* found = engine::SceneManager::Get().FindObjectOfType<GlobalData>()) {
        Manager = found;
    } else {
        engine::GameObject* obj = engine::GameObject::Create("GlobalData");
        Manager = obj->AddComponent<GlobalData>();
    }
    // Awake may already have run Startup by now; bStartup then makes this call return at once.
    Manager->Startup();
    return Manager;
}

void GlobalData::Awake() {
    if (Manager && Manager != this) {
        // A scene that carries its own copy: the started one keeps the profile.
        engine::Destroy(this);
        return;
    }
    // Set before Startup, so that code called from there which asks GetManager gets this instance
    // and does not look for or create another.
    Manager = this;
    Startup();
}

void GlobalData::OnDestroy() {
    if (Manager == this) {
        Manager = nullptr;
    }
}

void GlobalData::ApplyEngineSettings(GameQuality quality) {
    engine::Time::SetFixedDeltaTime(kFixedStep);
    engine::Input::SetMultiTouchEnabled(false);
    engine::Physics::SetBounceThreshold(kBounceThreshold);
    engine::Physics::SetSleepThreshold(kSleepThreshold);
    engine::Physics::SetGravity(glm::vec3(0.0f, kGravityY, 0.0f));
    engine::Physics::SetSolverIterationCount(SolverIterations(quality));
}

void GlobalData::Startup() {
    if (bStartup) {
        return;
    }
    // Set before the work and not after it, so a nested call during start-up cannot begin it a
    // second time.
    bStartup = true;

    // Quality first: the solver iterations of the engine settings depend on it.
    GameDefine::rtProgramQuality = QualityFromScreen(ScreenInfo::Width());
    ApplyEngineSettings(GameDefine::rtProgramQuality);
    WellRandom::Startup();
    // The texts depend on the language, and the profile's options on the quality.
    ChooseLanguage();
    LoadStringTable();
    LoadItemDB();
    // Only the presence of the key counts; its value is not read.
    bTutorialOK = engine::PrefStore::Get().HasKey("tutorial");
    ms_UserInfo = std::make_unique<UserInfo>();
    if (engine::Engine* e = engine::Engine::Current()) {
        // The profile is looked up when the dump is made, not now, so a profile that is gone by
        // then yields "null" rather than a dangling pointer.
        e->AddDumpSection("profile", [] {
            return UserInfo::Manager ? ProfileDump::ToJson(*UserInfo::Manager) : "null";
        });
    }
    StartSoundManager();
    // The tables and the profile must outlive the scene that happened to create this object.
    engine::SceneManager::Get().DontDestroyOnLoad(GetGameObject());
    SetEnabled(false);
    AdsMgr::Init();
}

// The result refers into the table, and LoadStringTable clears that table: copy a text that must
// survive a language change. A bad index gets a static empty string, so callers need no check of
// their own.
const std::string& GlobalData::GetString(int index) const {
    static const std::string empty;
    static std::set<int> reported;
    // The sign is tested first, because a negative index cast to size_t would become a huge
    // number.
    if (index < 0 || static_cast<size_t>(index) >= m_strlist.size()) {
        if (FirstReport(reported, index)) {
            std::fprintf(stderr, "GlobalData: no string %d (the table has %zu)\n", index,
                         m_strlist.size());
        }
        return empty;
    }
    return m_strlist[static_cast<size_t>(index)];
}

std::string GlobalData::GetNation(std::string_view defaultname) {
    static constexpr std::array<const char*, 11> kSuffixes = {
        "", "_ko", "_jp", "_cn", "_tw", "_ru", "_sp", "_fr", "_tr", "_de", "_id"};
    const int code = ToInt(GameDefine::NationCode);
    std::string name(defaultname);
    // English has no suffix: "str_res" stays as it is for EN and becomes "str_res_ko" for KO. A
    // code outside the table also gives the plain name.
    if (code >= 1 && code <= 10) {
        name += kSuffixes[static_cast<size_t>(code)];
    }
    return name;
}

void GlobalData::LoadStringTable() {
    m_strlist.clear();
    std::string used;
    const auto lines = TextLines::Load(GetNation("str_res"), "str_res", &used);
    if (lines) {
        // The first empty line ends the table.
        for (const std::string& line : *lines) {
            if (line.empty()) {
                break;
            }
            m_strlist.push_back(line);
        }
    }
    // Padding keeps each index below kStringLines valid even when the resource is short or did not
    // load. A longer table keeps its extra lines.
    if (m_strlist.size() < static_cast<size_t>(kStringLines)) {
        std::fprintf(stderr,
                     "GlobalData: string table '%s' has %zu of %d lines; the rest are "
                     "empty\n",
                     used.empty() ? "str_res" : used.c_str(), m_strlist.size(), kStringLines);
        m_strlist.resize(kStringLines);
    }
}

// Builds the rows in a fixed order: the lines of the file first, with prices written into rows 0
// to 4 and 10 to 18, then eight coin-priced rows appended behind them. Callers find rows by
// number, so neither the order nor the counts may shift.
void GlobalData::LoadItemDB() {
    m_itemdbcontainer.clear();
    std::string used;
    const auto lines = TextLines::Load(GetNation("itemdb"), "itemdb", &used);
    if (lines) {
        for (const std::string& line : *lines) {
            ItemDB row;
            // Only the text before the first comma is used. Without a comma find returns npos and
            // substr keeps the whole line.
            row.explain = line.substr(0, line.find(','));
            m_itemdbcontainer.push_back(std::move(row));
        }
    }
    const size_t rows = m_itemdbcontainer.size();
    if (rows != static_cast<size_t>(kItemDbLines)) {
        // More lines would shift the coin-priced rows onto lines of the file.
        std::fprintf(stderr, "GlobalData: item database '%s' has %zu lines instead of %d; %s\n",
                     used.empty() ? "itemdb" : used.c_str(), rows, kItemDbLines,
                     rows < static_cast<size_t>(kItemDbLines) ? "missing rows are empty"
                                                              : "the extra lines are ignored");
        // resize both adds empty rows and cuts surplus ones, so the appended rows start at
        // kItemDbLines in either case.
        m_itemdbcontainer.resize(kItemDbLines);
    }

    static constexpr std::array<int, 5> kPackCrystals = {5, 10, 20, 50, 100};
    static constexpr std::array<int, 5> kPackCoins = {55, 120, 260, 700, 1500};
    // Row 0 gets 5 and 55, row 4 gets 100 and 1500.
    for (size_t i = 0; i < kPackCrystals.size(); ++i) {
        m_itemdbcontainer[i].cash1 = kPackCrystals[i];
        m_itemdbcontainer[i].cash2 = kPackCoins[i];
    }
    // The all-items pack, then Ice, Wall, Unlimited, MultiShot, DoubleShot, Lucky,
    // RandomItem, DoubleCoin.
    static constexpr std::array<int, 9> kItemCrystals = {20, 4, 3, 6, 7, 5, 10, 9, 8};
    static constexpr std::array<int, 8> kItemCoins = {80, 60, 120, 140, 100, 200, 180, 160};
    // Rows 10 to 18 are written without a bounds check, so kItemDbLines must be at least 19. Here
    // cash2 is 1 for each row.
    for (size_t i = 0; i < kItemCrystals.size(); ++i) {
        m_itemdbcontainer[10 + i].cash1 = kItemCrystals[i];
        m_itemdbcontainer[10 + i].cash2 = 1;
    }
    // The pack has no coin price, so the texts start at row 11: the first new row repeats the text
    // of Ice with a price of 80 instead of 4.
    for (size_t i = 0; i < kItemCoins.size(); ++i) {
        // The text is copied into a local row first, as push_back may move the container's
        // elements.
        ItemDB row;
        row.explain = m_itemdbcontainer[11 + i].explain;
        row.cash1 = kItemCoins[i];
        row.cash2 = 1;
        m_itemdbcontainer.push_back(std::move(row));
    }
}

// Takes the raw row number, counted from the first pack. The reference is good only until
// LoadItemDB rebuilds the rows.
const ItemDB& GlobalData::GetCoinDB(int index) const {
    static const ItemDB empty;
    static std::set<int> reported;
    if (index < 0 || static_cast<size_t>(index) >= m_itemdbcontainer.size()) {
        if (FirstReport(reported, index)) {
            std::fprintf(stderr, "GlobalData: no item database row %d\n", index);
        }
        return empty;
    }
    return m_itemdbcontainer[static_cast<size_t>(index)];
}

const ItemDB& GlobalData::GetItemDB(int index) const {
    // Index 0 is the all-items pack and 1 is Ice, so an eGameItem value needs 1 added. The range
    // check is left to GetCoinDB.
    return GetCoinDB(index + 10);
}

// Returns true only when the language really changed, in which case texts fetched earlier are out
// of date and must be read again.
bool GlobalData::ChangeNationCode(eNATIONCODE code) {
    if (code == GameDefine::NationCode) {
        return false;
    }
    if (!IsNation(ToInt(code))) {
        std::fprintf(stderr, "GlobalData: language %d refused\n", ToInt(code));
        return false;
    }
    // Must come before the two loads, since GetNation builds the resource names from this
    // variable.
    GameDefine::NationCode = code;
    ApplyTextLanguage(code);
    engine::PrefStore::Get().SetInt("lang", ToInt(code));
    LoadItemDB();
    LoadStringTable();
    return true;
}

void GlobalData::SetTutorialOK() {
    bTutorialOK = true;
    // Startup looks for this key at the next start.
    engine::PrefStore::Get().SetInt("tutorial", 1);
}

void GlobalData::SetQuitObject(engine::GameObject* obj, bool bReset) {
    // Setting the same object again must not overwrite the previous one with it, or
    // RestoreQuitObject could no longer go back.
    if (obj == QuitObject.Get()) {
        return;
    }
    // With A current, setting B without bReset remembers A, and a restore returns to A. With
    // bReset, B is remembered as well, so a restore stays at B. Only one step is kept.
    prevQuitObject = bReset ? engine::Handle<engine::GameObject>(obj) : QuitObject;
    QuitObject = obj;
}

void GlobalData::RestoreQuitObject() {
    QuitObject = prevQuitObject;
}

void GlobalData::ResetQuitObject() {
    QuitObject.Reset();
    prevQuitObject.Reset();
}

void GlobalData::CallQuitObject() {
    // GameEnd sets this flag, so an Escape that arrives during the shutdown is dropped.
    if (bInputDisable) {
        return;
    }
    engine::GameObject* target = QuitObject.Get();
    if (target && !target->IsDestroyed()) {
        engine::SendMessage(target, "OnEscFunc");
    }
}

void GlobalData::GameEnd() {
    // Input goes off before the saving starts. Both saves must come before the flush, or profile
    // and field could reach the disk in different states.
    bInputDisable = true;
    if (ms_UserInfo) {
        ms_UserInfo->Save();
    }
    SaveFieldSnapshot();
    // Profile and field go to disk in one commit.
    engine::PrefStore::Get().Flush();
    ResetQuitObject();
}

// Stops scaled game time and asks the engine to quit. Nothing is saved here; that is the work of
// GameEnd.
void GlobalData::ApplicationQuit() {
    engine::Time::SetTimeScale(0.0f);
    if (engine::Engine* e = engine::Engine::Current()) {
        e->RequestQuit();
    }
}
