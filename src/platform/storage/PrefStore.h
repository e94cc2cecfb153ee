#pragma once
// The preference store: ints, floats and strings under string keys, kept in one SQLite
// database (`prefs.sqlite` in the player's data folder).
//
// What callers may rely on:
// - Reads see every write at once. Writes are also kept as pending changes, and only
//   Commit() puts them on disk, all in one transaction: after a crash or power cut the file
//   holds all of a commit or none of it, never a mix. The engine commits at the end of every
//   frame that changed something and at once on pause, quit and full saves, so keys written in
//   one frame (a profile save and a field snapshot) reach the disk together.
// - Destroying a store does not commit (a half-done frame must never reach the disk); changes
//   still pending then are dropped, with a note on stderr.
// - A key holds one type at a time; writing it with another type replaces it. A getter for
//   another type than the one stored returns its default, as for a missing key.
// - A float NaN is stored as SQL NULL and reads back as a quiet NaN.
// - Nothing here throws or crashes on a bad file or a failing disk: problems are reported on
//   stderr and the store goes on (see Open and Commit).
// - One process owns the file at a time; the store does not merge changes made by others.
// Threading: main thread only.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/storage/PrefValue.h"

namespace engine {

class PrefDatabase;

class PrefStore {
public:
    static constexpr const char* kFileName = "prefs.sqlite";

    // Opens (or creates) the database file and loads every row. A file that is not a database,
    // fails SQLite's quick_check or has another schema is reported on stderr, moved aside as
    // `<file>.corrupt-<local time>` (nothing is deleted) and the store starts empty. A file
    // that cannot be opened at all (missing folder, locked by another process) is reported and
    // the store runs from memory for this run (IsPersistent() false); the file is left alone.
    // Never returns nullptr.
    static std::unique_ptr<PrefStore> Open(const std::filesystem::path& file);
    // Open(folder / kFileName).
    static std::unique_ptr<PrefStore> OpenInFolder(const std::filesystem::path& folder);
    // A store with no file, for tests and headless runs without a data folder. Commits only
    // clear the pending changes.
    static std::unique_ptr<PrefStore> OpenInMemory();

    // The installed store, or (when none is installed) a process-wide in-memory store that
    // lives until exit. The reference stays valid until the next Install.
    static PrefStore& Get();
    // Makes `store` the one Get() returns; nullptr uninstalls. The previous installed store is
    // destroyed without a commit: flush it first if its changes matter.
    static void Install(std::unique_ptr<PrefStore> store);

    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    int GetInt(std::string_view key, int def = 0) const;
    float GetFloat(std::string_view key, float def = 0.f) const;
    std::string GetString(std::string_view key, std::string def = {}) const;
    // The value as stored, whatever its type; nullopt for a missing key.
    std::optional<PrefValue> GetValue(std::string_view key) const;
    // True when the key holds a value of any type.
    bool HasKey(std::string_view key) const;

    // Writing the value a key already holds (same type, same bits) changes nothing and leaves
    // nothing pending.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    bool HasPendingChanges() const;
    // True when `key` was written or deleted since the last commit.
    bool IsPending(std::string_view key) const;
    // Runs `fn` on every key written or deleted since the last commit, in key order.
    void ForEachPending(const std::function<void(std::string_view)>& fn) const;

    // Hooks run at the start of every Commit() that has something to write, in the order they
    // were added; a hook may write more keys, which go into the same transaction (that is how
    // the profile and the field snapshot are kept together). A hook that commits is ignored.
    // Returns an id for RemoveCommitHook.
    int AddCommitHook(std::function<void(PrefStore&)> hook);
    void RemoveCommitHook(int id);
    // Writes every pending change in one transaction. With nothing pending it does nothing
    // (no disk access) and returns true. On failure (disk full, read-only file, locked by
    // another process) it reports on stderr, rolls the transaction back and keeps the pending
    // changes, so a later Commit retries them; returns false then.
    bool Commit();
    // The same as Commit(); the name the engine uses on pause, quit and full saves.
    bool Flush() { return Commit(); }
    // Transactions written to the file so far: a browser copies the file to its persistent
    // storage after each.
    uint64_t CommitCount() const { return m_CommitCount; }

    // False for in-memory stores and for a file that could not be opened.
    bool IsPersistent() const;
    // The database file; empty for an in-memory store.
    const std::filesystem::path& FilePath() const { return m_Path; }

private:
    PrefStore();
    void Write(std::string_view key, PrefValue value);

    std::filesystem::path m_Path;
    std::unique_ptr<PrefDatabase> m_Db;  // null: memory only
    PrefMap m_Values;
    PrefChanges m_Pending;
    uint64_t m_CommitCount = 0;
    // DeleteAll() since the last commit: the commit empties the table before m_Pending.
    bool m_PendingDeleteAll = false;
    std::vector<std::pair<int, std::function<void(PrefStore&)>>> m_Hooks;
    bool m_InHooks = false;
};

}  // namespace engine
