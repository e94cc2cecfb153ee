/*
 * Stores players and their daily check-ins in an SQLite file. Open creates the tables, prepares
 * three statements on the connection that serves requests, and opens a second connection for
 * copying the WAL journal. The request methods hold m_Lock from their first SQL call to their
 * last, because the prepared statements, the transaction and the change count belong to that one
 * connection. Checkpoint uses the second connection under its own lock. With automatic checkpoints
 * off, the journal keeps growing while the store is open unless Checkpoint is called regularly.
 */
#include "CheckinStore.h"

#include <sqlite3.h>
#include <sys/random.h>

#include <cstdio>
#include <ctime>

namespace {

// Loops because getrandom may deliver fewer bytes than asked. On false, out may be partly filled
// and must not be used.
bool SecureRandom(uint64_t& out) {
    size_t got = 0;
    auto* bytes = reinterpret_cast<unsigned char*>(&out);
    while (got < sizeof out) {
        const ssize_t n = getrandom(bytes + got, sizeof out - got, 0);
        if (n <= 0) {
            return false;
        }
        got += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::unique_ptr<CheckinStore> CheckinStore::Open(const std::filesystem::path& file,
                                                 std::string& error) {
    // The constructor is private, so make_unique cannot reach it. From here on, an early return
    // destroys the half-built store, and the destructor closes whatever was opened.
    std::unique_ptr<CheckinStore> store(new CheckinStore());
    if (sqlite3_open_v2(file.c_str(), &store->m_Db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite hands back a connection even when opening fails, except when it has no memory for
        // one. The message must be copied before the return closes that connection.
        error = store->m_Db ? sqlite3_errmsg(store->m_Db) : "out of memory";
        return nullptr;
    }
    // A lock held by another connection is waited for up to 5 seconds before a call fails as busy.
    sqlite3_busy_timeout(store->m_Db, 5000);
    // WAL: readers never wait for the writer; NORMAL: a commit is safe against a crash of
    // this process, and the database stays whole after a power cut.
    const char* setup =
        "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;"
        "CREATE TABLE IF NOT EXISTS players(id INTEGER PRIMARY KEY, created TEXT NOT NULL);"
        "CREATE TABLE IF NOT EXISTS checkins(player INTEGER NOT NULL REFERENCES players(id),"
        " day TEXT NOT NULL, PRIMARY KEY(player, day)) WITHOUT ROWID;";
    if (!store->Exec(setup)) {
        error = sqlite3_errmsg(store->m_Db);
        return nullptr;
    }
    // Requests never run the journal's checkpoint themselves (it flushes to disk and would
    // stall everyone waiting on the connection); the server's background thread does.
    sqlite3_wal_autocheckpoint(store->m_Db, 0);
    if (sqlite3_open_v2(file.c_str(), &store->m_Checkpointer,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK) {
        error = "cannot open a second connection for checkpoints";
        return nullptr;
    }
    sqlite3_busy_timeout(store->m_Checkpointer, 5000);
    // Prepared only after the setup ran, since SQLite compiles a statement against tables that
    // must already exist.
    const struct {
        sqlite3_stmt** stmt;
        const char* sql;
    } statements[] = {
        {&store->m_InsertPlayer, "INSERT INTO players(id, created) VALUES(?1, ?2)"},
        {&store->m_InsertCheckin, "INSERT INTO checkins(player, day) VALUES(?1, ?2)"},
        // Nothing is inserted for an id the server never gave out.
        {&store->m_CheckIn,
         "INSERT OR IGNORE INTO checkins(player, day) SELECT id, ?2 FROM players WHERE id = ?1"},
    };
    for (const auto& s : statements) {
        if (sqlite3_prepare_v2(store->m_Db, s.sql, -1, s.stmt, nullptr) != SQLITE_OK) {
            error = sqlite3_errmsg(store->m_Db);
            return nullptr;
        }
    }
    return store;
}

// Statements go first: sqlite3_close refuses to close a connection that still has some. Null
// handles from an Open that failed halfway are harmless no-ops here.
CheckinStore::~CheckinStore() {
    for (sqlite3_stmt* s : {m_InsertPlayer, m_InsertCheckin, m_CheckIn}) {
        sqlite3_finalize(s);
    }
    sqlite3_close(m_Checkpointer);
    sqlite3_close(m_Db);
}

void CheckinStore::Checkpoint(bool truncate) {
    std::lock_guard lock(m_CheckpointLock);
    // Passive: copies what no reader still needs and never waits for the writer.
    sqlite3_wal_checkpoint_v2(m_Checkpointer, nullptr,
                              truncate ? SQLITE_CHECKPOINT_TRUNCATE : SQLITE_CHECKPOINT_PASSIVE,
                              nullptr, nullptr);
}

// Takes no lock itself: the caller holds m_Lock, or is Open, where no other thread has the store
// yet.
bool CheckinStore::Exec(const char* sql) {
    return sqlite3_exec(m_Db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The player row and its first check-in are committed together or not at all. BEGIN IMMEDIATE
// takes the write lock up front, so a busy database fails here, before any insert.
std::optional<int64_t> CheckinStore::CreatePlayer(const std::string& day) {
    std::lock_guard lock(m_Lock);
    if (!Exec("BEGIN IMMEDIATE")) {
        return std::nullopt;
    }
    std::optional<int64_t> made;
    // A clash of two 63-bit random numbers is all but impossible; a few tries settle it.
    for (int attempt = 0; attempt < 8 && !made; ++attempt) {
        uint64_t r = 0;
        if (!SecureRandom(r)) {
            break;
        }
        // Clearing the top bit keeps the id in 0 to INT64_MAX; zero is then skipped, because
        // ParseUid accepts positive numbers only.
        const auto id = static_cast<int64_t>(r & 0x7fffffffffffffffULL);
        if (id == 0) {
            continue;
        }
        // A statement that has been stepped must be reset before it takes new values, also after a
        // clash in the previous round.
        sqlite3_reset(m_InsertPlayer);
        sqlite3_bind_int64(m_InsertPlayer, 1, id);
        sqlite3_bind_text(m_InsertPlayer, 2, day.c_str(), -1, SQLITE_TRANSIENT);
        const int rc = sqlite3_step(m_InsertPlayer);
        if (rc == SQLITE_DONE) {
            made = id;
        } else if (rc != SQLITE_CONSTRAINT) {
            break;
        }
    }
    sqlite3_reset(m_InsertPlayer);
    if (made) {
        sqlite3_reset(m_InsertCheckin);
        sqlite3_bind_int64(m_InsertCheckin, 1, *made);
        sqlite3_bind_text(m_InsertCheckin, 2, day.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(m_InsertCheckin) != SQLITE_DONE) {
            // Dropping the id sends the code below into the rollback, which removes the player row
            // as well.
            made.reset();
        }
        sqlite3_reset(m_InsertCheckin);
    }
    // A failed COMMIT is rolled back too. Otherwise the shared connection could stay inside the
    // transaction and the next BEGIN would fail.
    if (!made || !Exec("COMMIT")) {
        Exec("ROLLBACK");
        return std::nullopt;
    }
    return made;
}

// The primary key (player, day) decides: a second insert for the same pair is ignored, so no
// separate lookup is needed and two simultaneous requests cannot both be First.
CheckinStore::CheckIn CheckinStore::CheckInPlayer(int64_t id, const std::string& day) {
    std::lock_guard lock(m_Lock);
    sqlite3_reset(m_CheckIn);
    sqlite3_bind_int64(m_CheckIn, 1, id);
    sqlite3_bind_text(m_CheckIn, 2, day.c_str(), -1, SQLITE_TRANSIENT);
    const int rc = sqlite3_step(m_CheckIn);
    sqlite3_reset(m_CheckIn);
    if (rc != SQLITE_DONE) {
        return CheckIn::Failed;
    }
    // The count belongs to the connection's latest insert, so it must be read before m_Lock is
    // released.
    if (sqlite3_changes(m_Db) == 1) {
        return CheckIn::First;
    }
    // Nothing inserted: an unknown player, or one who came already today. Both answer "0";
    // the difference is only for the log.
    return CheckIn::Again;
}

// Returns -1 when the query fails. It takes m_Lock, which is not recursive, so a caller already
// holding it would deadlock.
int64_t CheckinStore::Count(const char* sql) {
    std::lock_guard lock(m_Lock);
    sqlite3_stmt* stmt = nullptr;
    int64_t n = -1;
    if (sqlite3_prepare_v2(m_Db, sql, -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        n = sqlite3_column_int64(stmt, 0);
    }
    sqlite3_finalize(stmt);
    return n;
}

int64_t CheckinStore::PlayerCount() {
    return Count("SELECT count(*) FROM players");
}

int64_t CheckinStore::CheckinCount() {
    return Count("SELECT count(*) FROM checkins");
}

std::string CheckinStore::UtcDay() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    // The reentrant form, since request threads may call this at the same time.
    gmtime_r(&now, &utc);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &utc);
    return text;
}
