// The field snapshot under "ct": writing what lies on the field, rebuilding it at the next
// game start, and the periodic full save of profile and field.
#include <cstdio>
#include <string>
#include <vector>

#include "field/DropCoinScript.h"
#include "field/DropGameItem.h"
#include "field/FigureMonster.h"
#include "field/GameManager.h"
#include "field/SaveTrace.h"
#include "platform/core/SceneManager.h"
#include "platform/storage/Base64.h"
#include "platform/storage/BinaryStream.h"
#include "platform/storage/PrefStore.h"
#include "platform/time/Time.h"
#include "profile/FieldSnapshotFormat.h"
#include "profile/ProfileKeys.h"
#include "profile/UserInfo.h"

namespace {

using Format = FieldSnapshotFormat;

// The objects of a tag that lie on the field: active, not on their way out, with their script.
template <class T>
std::vector<const T*> OnField(const char* tag) {
    std::vector<const T*> out;
    for (engine::GameObject* obj : engine::SceneManager::Get().FindGameObjectsWithTag(tag)) {
        if (obj->IsDestroyed()) {
            continue;
        }
        if (const T* script = obj->GetComponent<T>()) {
            out.push_back(script);
        }
    }
    return out;
}

template <class T>
Format::Section SectionOf(const std::vector<const T*>& objects) {
    return {objects.size(),
            [&objects](engine::BinaryWriter& w, size_t i) { objects[i]->Write(w); }};
}

// A copy of a template beside it, as the drops make them.
template <class T>
T* CopyOf(engine::GameObject* source) {
    if (!source) {
        return nullptr;
    }
    engine::GameObject* obj = engine::Instantiate(source, source->Parent());
    return obj ? obj->GetComponent<T>() : nullptr;
}

}  // namespace

void GameManager::SaveGame() {
    // The tutorial's field is a lesson, not the player's: it must never replace the saved one.
    if (m_status == eGameManagerStatus::Tutorial) {
        return;
    }
    const auto coins = OnField<DropCoinScript>("t_coin");
    const auto figures = OnField<FigureMonster>("t_fig");
    const auto items = OnField<DropGameItem>("t_itm");
    const std::vector<uint8_t> bytes =
        Format::Write({SectionOf(coins), SectionOf(figures), SectionOf(items)});
    engine::PrefStore::Get().SetString(Format::kKey, engine::Base64::Encode(bytes));
}

bool GameManager::loadCoinTable() {
    static_assert(jewelindex == 104, "the snapshot format's crystal index");
    const std::string text = engine::PrefStore::Get().GetString(Format::kKey);
    if (text.empty()) {
        return false;
    }
    const auto bytes = engine::Base64::Decode(text);
    if (!bytes) {
        std::fprintf(stderr,
                     "field: the saved field (\"ct\", %zu characters) is not valid Base64; the "
                     "field starts from the initial coin table\n",
                     text.size());
        return false;
    }
    std::string why;
    const auto layout = Format::Scan(*bytes, why);
    if (!layout) {
        std::fprintf(stderr,
                     "field: the saved field (\"ct\", %zu bytes) %s; the field starts from the "
                     "initial coin table\n",
                     bytes->size(), why.c_str());
        return false;
    }

    size_t missing = 0;  // records whose template the scene lacks
    auto recordAt = [&](size_t kind, size_t at) {
        return engine::BinaryReader(
            std::span<const uint8_t>(*bytes).subspan(at, Format::kRecordSize[kind]));
    };
    for (size_t at : layout->records[Format::Coin]) {
        DropCoinScript* coin = GetEmptyMedal();
        if (!coin) {
            ++missing;
            continue;
        }
        engine::BinaryReader r = recordAt(Format::Coin, at);
        coin->Read(r);
    }
    for (size_t at : layout->records[Format::Figure]) {
        engine::BinaryReader r = recordAt(Format::Figure, at);
        const int index = r.ReadByte();
        if (FigureMonster* figure = CopyOf<FigureMonster>(GetFigure(index))) {
            figure->Read(r, index);
        } else {
            ++missing;
        }
    }
    for (size_t at : layout->records[Format::Item]) {
        engine::BinaryReader r = recordAt(Format::Item, at);
        const int index = r.ReadByte();
        engine::GameObject* source = m_jewelobject;
        if (index < jewelindex) {
            const size_t slot = static_cast<size_t>(index);
            source = slot < m_itembox.size() ? m_itembox[slot] : nullptr;
        }
        if (DropGameItem* item = CopyOf<DropGameItem>(source)) {
            item->Read(r, index);
        } else {
            ++missing;
        }
    }

    if (layout->dropped > 0 || layout->overCap > 0 || missing > 0 || layout->strayBytes) {
        std::string what;
        if (layout->dropped > 0) {
            what += std::to_string(layout->dropped) +
                    " records that describe no object (unknown kind, or a position that is not a "
                    "number or lies outside the cabinet)";
        }
        if (layout->overCap > 0) {
            what += (what.empty() ? "" : ", ") + std::to_string(layout->overCap) +
                    " records beyond what the field holds (" +
                    std::to_string(Format::kMaxRecords[Format::Coin]) + " coins, " +
                    std::to_string(Format::kMaxRecords[Format::Figure]) + " figures, " +
                    std::to_string(Format::kMaxRecords[Format::Item]) + " items)";
        }
        if (missing > 0) {
            what += (what.empty() ? "" : ", ") + std::to_string(missing) +
                    " objects whose template the scene lacks";
        }
        if (layout->strayBytes) {
            what += std::string(what.empty() ? "" : ", ") + "unknown bytes after the last record";
        }
        std::fprintf(stderr, "field: the saved field was rebuilt without %s\n", what.c_str());
    }
    return true;
}

void GameManager::autoSaveStep() {
    const double now = engine::Time::GameTime();
    if (now < m_fNextAutoSaveTime) {
        return;
    }
    m_fNextAutoSaveTime = now + autosavetime;
    if (m_spUserInfo) {
        m_spUserInfo->Save();
    }
    SaveGame();
    // Profile and field reach the disk in one commit.
    engine::PrefStore::Get().Flush();
}

void GameManager::linkSaves() {
    unlinkSaves();
    engine::PrefStore& store = engine::PrefStore::Get();
    m_saveHookStore = &store;
    m_saveHookIds[0] =
        store.AddCommitHook([this](engine::PrefStore& s) { pairFieldWithProfile(s); });
    if (!SaveTrace::FileFromEnvironment().empty()) {
        m_saveHookIds[1] = store.AddCommitHook(&SaveTrace::Record);
    }
}

void GameManager::unlinkSaves() {
    // A store installed since then has no hooks of ours; the old one is gone with them.
    if (m_saveHookStore && m_saveHookStore == &engine::PrefStore::Get()) {
        for (int id : m_saveHookIds) {
            m_saveHookStore->RemoveCommitHook(id);
        }
    }
    m_saveHookStore = nullptr;
    m_saveHookIds = {0, 0};
}

// Profile and field are one state: a commit that changes what the player owns or has earned
// from the field also writes the whole tied profile and the field as they stand now, so a kill
// at any moment leaves both from the same frame. (Coins and experience paid since the last
// save live only in memory; they go along here too.)
void GameManager::pairFieldWithProfile(engine::PrefStore& store) {
    if (m_status == eGameManagerStatus::Tutorial || !m_spUserInfo) {
        return;
    }
    bool tied = false;
    store.ForEachPending(
        [&tied](std::string_view key) { tied = tied || ProfileKeys::IsFieldTied(key); });
    if (!tied) {
        return;
    }
    m_spUserInfo->SimpleSave();
    SaveGame();
}
