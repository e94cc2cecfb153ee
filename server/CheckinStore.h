#pragma once
// The server's players and their daily check-ins in one SQLite database (WAL journal). Every
// operation is one transaction; one connection is shared by the request threads and taken
// in turn, so concurrent requests never see each other half done.
//
// Days are UTC calendar days ("2026-12-25"), given by the caller so tests can move the date.
// Any thread.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

class CheckinStore {
public:
    // Again also stands for an id the server never gave out: both answer "0".
    enum class CheckIn { First, Again, Failed };

    // nullptr with `error` set when the file cannot be opened or set up.
    static std::unique_ptr<CheckinStore> Open(const std::filesystem::path& file,
                                              std::string& error);
    ~CheckinStore();
    CheckinStore(const CheckinStore&) = delete;
    CheckinStore& operator=(const CheckinStore&) = delete;

    // A new player with a random positive id from the system's secure source; registering
    // is that day's check-in. nullopt when the database or the random source failed.
    std::optional<int64_t> CreatePlayer(const std::string& day);
    // The player's check-in for the day: First only once per player and day.
    CheckIn CheckInPlayer(int64_t id, const std::string& day);

    int64_t PlayerCount();
    int64_t CheckinCount();

    // Moves the journal's pages into the database file, on this store's own second
    // connection: the copy and its disk flush never hold up a request. Run from a background
    // thread every so often; `truncate` (at shutdown) also empties the journal file.
    void Checkpoint(bool truncate);

    // Today in UTC.
    static std::string UtcDay();

private:
    CheckinStore() = default;
    bool Exec(const char* sql);
    int64_t Count(const char* sql);

    std::mutex m_Lock;
    sqlite3* m_Db = nullptr;
    sqlite3* m_Checkpointer = nullptr;
    std::mutex m_CheckpointLock;
    sqlite3_stmt* m_InsertPlayer = nullptr;
    sqlite3_stmt* m_InsertCheckin = nullptr;
    sqlite3_stmt* m_CheckIn = nullptr;
};
