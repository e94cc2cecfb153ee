/*
 * Serves preference reads from a map in memory and gathers writes until a commit stores them as
 * one database transaction. Each effective change goes both to m_Values, which the getters read,
 * and to m_Pending, which Commit() hands to PrefDatabase. A pending delete-all is kept as a flag
 * beside that map and is applied before its entries. Without a database the store works the same
 * way, but its changes last only as long as the object.
 */
#include "platform/storage/PrefStore.h"

#include <bit>
#include <cstdint>
#include <iostream>

#include "platform/storage/PrefDatabase.h"

namespace engine {

namespace {

std::unique_ptr<PrefStore>& InstalledStore() {
    static std::unique_ptr<PrefStore> store;
    return store;
}

// Same type and, for floats, the same bits: 0.f and -0.f differ, and a NaN equals itself, so
// rewriting a NaN leaves nothing pending.
bool SameValue(const PrefValue& a, const PrefValue& b) {
    // Comparing the held types first also keeps the std::get below from throwing.
    if (a.index() != b.index()) {
        return false;
    }
    if (const float* f = std::get_if<float>(&a)) {
        return std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(std::get<float>(b));
    }
    return a == b;
}

}  // namespace

PrefStore::PrefStore() = default;

// Destruction does not commit, so the owner must call Commit() first to keep the last changes.
PrefStore::~PrefStore() {
    if (m_Db && HasPendingChanges()) {
        std::cerr << "PrefStore: closing " << m_Path << " with "
                  << m_Pending.size() + (m_PendingDeleteAll ? 1 : 0)
                  << " uncommitted changes; they are dropped\n";
    }
}

std::unique_ptr<PrefStore> PrefStore::Open(const std::filesystem::path& file) {
    std::unique_ptr<PrefStore> store(new PrefStore());
    store->m_Path = file;
    // The database may come back null with m_Values filled, as for a read-only file; the store
    // then runs from memory on those rows.
    store->m_Db = PrefDatabase::Open(file, store->m_Values);
    return store;
}

std::unique_ptr<PrefStore> PrefStore::OpenInFolder(const std::filesystem::path& folder) {
    return Open(folder / kFileName);
}

std::unique_ptr<PrefStore> PrefStore::OpenInMemory() {
    return std::unique_ptr<PrefStore>(new PrefStore());
}

PrefStore& PrefStore::Get() {
    if (auto& installed = InstalledStore()) {
        return *installed;
    }
    static const std::unique_ptr<PrefStore> fallback = OpenInMemory();
    return *fallback;
}

// Replacing a store destroys the old one, so references to it from Get() dangle afterwards.
// Installing null brings back the in-memory fallback.
void PrefStore::Install(std::unique_ptr<PrefStore> store) {
    InstalledStore() = std::move(store);
}

// A value of another type counts as missing: GetInt on a key holding 2.0f returns def, with no
// conversion.
int PrefStore::GetInt(std::string_view key, int def) const {
    const auto it = m_Values.find(key);
    const int* value = it == m_Values.end() ? nullptr : std::get_if<int>(&it->second);
    return value ? *value : def;
}

float PrefStore::GetFloat(std::string_view key, float def) const {
    const auto it = m_Values.find(key);
    const float* value = it == m_Values.end() ? nullptr : std::get_if<float>(&it->second);
    return value ? *value : def;
}

std::string PrefStore::GetString(std::string_view key, std::string def) const {
    const auto it = m_Values.find(key);
    const std::string* value =
        it == m_Values.end() ? nullptr : std::get_if<std::string>(&it->second);
    return value ? *value : def;
}

std::optional<PrefValue> PrefStore::GetValue(std::string_view key) const {
    const auto it = m_Values.find(key);
    if (it == m_Values.end()) {
        return std::nullopt;
    }
    return it->second;
}

bool PrefStore::HasKey(std::string_view key) const {
    return m_Values.find(key) != m_Values.end();
}

void PrefStore::SetInt(std::string_view key, int value) {
    Write(key, value);
}

void PrefStore::SetFloat(std::string_view key, float value) {
    Write(key, value);
}

void PrefStore::SetString(std::string_view key, std::string_view value) {
    Write(key, std::string(value));
}

// The comparison is with the current value, not the stored one: going from 1 to 2 and back to 1
// leaves 1 pending.
void PrefStore::Write(std::string_view key, PrefValue value) {
    auto it = m_Values.find(key);
    if (it != m_Values.end() && SameValue(it->second, value)) {
        return;
    }
    if (it == m_Values.end()) {
        it = m_Values.emplace(std::string(key), value).first;
    } else {
        it->second = value;
    }
    m_Pending.insert_or_assign(it->first, std::move(value));
}

void PrefStore::DeleteKey(std::string_view key) {
    const auto it = m_Values.find(key);
    if (it == m_Values.end()) {
        return;
    }
    if (m_PendingDeleteAll) {
        // The table is emptied first anyway; only a value written since matters.
        m_Pending.erase(it->first);
    } else {
        // An empty optional marks the key for a DELETE at the next commit.
        m_Pending.insert_or_assign(it->first, std::nullopt);
    }
    // Erased last, because the steps above still use the key held by this entry.
    m_Values.erase(it);
}

void PrefStore::DeleteAll() {
    m_Values.clear();
    m_Pending.clear();
    m_PendingDeleteAll = true;
}

bool PrefStore::HasPendingChanges() const {
    return m_PendingDeleteAll || !m_Pending.empty();
}

// Keys wiped by DeleteAll() are not pending here; only the flag records them.
bool PrefStore::IsPending(std::string_view key) const {
    return m_Pending.find(key) != m_Pending.end();
}

void PrefStore::ForEachPending(const std::function<void(std::string_view)>& fn) const {
    for (const auto& [key, value] : m_Pending) {
        fn(key);
    }
}

int PrefStore::AddCommitHook(std::function<void(PrefStore&)> hook) {
    // Ids are unique across stores: a caller holding an id of a store long gone can never
    // remove another's hook from a new store.
    static int nextId = 1;
    const int id = nextId++;
    m_Hooks.emplace_back(id, std::move(hook));
    return id;
}

void PrefStore::RemoveCommitHook(int id) {
    std::erase_if(m_Hooks, [id](const auto& entry) { return entry.first == id; });
}

bool PrefStore::Commit() {
    if (!HasPendingChanges() || m_InHooks) {
        // Nothing to commit is success; a call from inside a hook returns false, and the outer
        // commit carries on.
        return !m_InHooks;
    }
    if (!m_Hooks.empty()) {
        m_InHooks = true;
        // A copy: a hook may remove itself.
        const auto hooks = m_Hooks;
        // Values set by hooks join this commit, since m_Pending is written only after the loop.
        for (const auto& [id, hook] : hooks) {
            hook(*this);
        }
        m_InHooks = false;
    }
    if (m_Db && !m_Db->Write(m_PendingDeleteAll, m_Pending)) {
        // Pending changes stay for the next attempt, which runs the hooks again.
        return false;
    }
    if (m_Db) {
        ++m_CommitCount;
    }
    m_Pending.clear();
    m_PendingDeleteAll = false;
    return true;
}

bool PrefStore::IsPersistent() const {
    return m_Db != nullptr;
}

}  // namespace engine
