#include "platform/storage/PrefDatabase.h"

#include <sqlite3.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <system_error>
#include <vector>

namespace engine {

namespace {

// Long enough to ride out another process closing the file, short enough that a frame's
// commit never stalls the game for long when the file stays locked.
constexpr int kBusyTimeoutMs = 250;

// The files SQLite keeps beside a database; they belong to it and move with it.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

using Rows = std::vector<std::vector<std::string>>;

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column)))
                : std::string();
}

std::string Upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, const char* suffix) {
    return std::filesystem::path(file.string() + suffix);
}

std::string LocalTimestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Renames the damaged file (and its journal files, which would otherwise be replayed into the
// fresh database) to an unused `<file>.corrupt-<time>` name.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file,
                                               std::string& error) {
    namespace fs = std::filesystem;
    const std::string base = file.string() + ".corrupt-" + LocalTimestamp();
    fs::path target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec) || fs::exists(WithSuffix(target, "-wal"), ec); ++n) {
        target = base + "-" + std::to_string(n);
    }
    fs::rename(file, target, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    for (const char* suffix : kCompanionSuffixes) {
        const fs::path companion = WithSuffix(file, suffix);
        if (fs::exists(companion, ec)) {
            fs::rename(companion, WithSuffix(target, suffix), ec);
            if (ec) {
                error = "moved the database but not " + companion.string() + ": " + ec.message();
                return std::nullopt;
            }
        }
    }
    return target;
}

// The value of a row, taken by what it holds; the type column only settles int against
// float. A value that does not fit its key is left to the game's checks, which name it.
std::optional<PrefValue> ValueOf(sqlite3_stmt* stmt, const std::string& type) {
    std::optional<PrefValue> value;
    const int storage = sqlite3_column_type(stmt, 2);
    switch (storage) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
            if (type == "float") {
                value = static_cast<float>(v);
            } else if (v >= INT_MIN && v <= INT_MAX) {
                value = static_cast<int>(v);
            } else {
                value = std::to_string(v);
            }
            break;
        }
        case SQLITE_FLOAT:
            value = static_cast<float>(sqlite3_column_double(stmt, 2));
            break;
        case SQLITE_NULL:
            if (type != "string") {
                value = std::numeric_limits<float>::quiet_NaN();  // SQLite stores NaN as NULL
            }
            break;
        default: {
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, 2));
            value =
                std::string(bytes ? bytes : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 2)));
            break;
        }
    }
    return value;
}

}  // namespace

namespace {

// No write permission for the owner counts as read-only even for a user who could write
// anyway: the player (or a test) said "do not touch".
bool Writable(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const auto perms = fs::status(path, ec).permissions();
    return !ec && (perms & fs::perms::owner_write) != fs::perms::none &&
           ::access(path.c_str(), W_OK) == 0;
}

std::filesystem::path FolderOf(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

void ReadOnlySettings(sqlite3* db) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
}

// Opens a file for reading only, never creating or changing anything beside it: without a
// -wal file there is nothing SQLite needs to share, so the file is opened as immutable.
sqlite3* OpenForReading(const std::filesystem::path& file) {
    std::error_code ec;
    const bool wal = std::filesystem::exists(WithSuffix(file, "-wal"), ec);
    sqlite3* raw = nullptr;
    const std::string uri = "file:" + file.string() + (wal ? "?mode=ro" : "?immutable=1");
    if (sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(raw);
        return nullptr;
    }
    ReadOnlySettings(raw);
    return raw;
}

// The file's bytes as an in-memory database. A file cut short claims more pages than it
// has, which SQLite refuses outright; the copy claims only the whole pages that are there,
// so the rows on them can still be read.
sqlite3* OpenCopyInMemory(const std::filesystem::path& file) {
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    if (bytes.size() < 100) {
        return nullptr;
    }
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
    size_t pageSize = static_cast<size_t>(byte(16)) << 8 | byte(17);
    pageSize = pageSize == 1 ? 65536 : pageSize;
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) {
        return nullptr;
    }
    const size_t pages = bytes.size() / pageSize;
    if (pages == 0) {
        return nullptr;
    }
    bytes.resize(pages * pageSize);
    for (int i = 0; i < 4; ++i) {
        bytes[31 - i] = static_cast<char>((pages >> (8 * i)) & 0xff);
    }
    // Rollback-journal mode for the copy: WAL needs shared memory an in-memory file lacks.
    bytes[18] = bytes[19] = 1;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    auto* buffer = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size()));
    if (!buffer) {
        sqlite3_close(db);
        return nullptr;
    }
    std::memcpy(buffer, bytes.data(), bytes.size());
    const auto size = static_cast<sqlite3_int64>(bytes.size());
    if (sqlite3_deserialize(db, "main", buffer, size, size,
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) !=
        SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    ReadOnlySettings(db);
    return db;
}

// Reads rows (key, type, value, rowid) of `sql` into `rows` until the end or the first error;
// returns whether it reached the end. `last` is the rowid of the last row read.
bool ReadRows(sqlite3* db, const char* sql, sqlite3_int64 from, PrefMap& rows,
              sqlite3_int64& last) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_int64(stmt, 1, from);
    }
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        rc = SQLITE_OK;
        last = sqlite3_column_int64(stmt, 3);
        if (sqlite3_column_type(stmt, 0) == SQLITE_NULL) {
            continue;
        }
        if (auto value = ValueOf(stmt, ColumnText(stmt, 1))) {
            rows.emplace(ColumnText(stmt, 0), std::move(*value));
        }
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE;
}

struct Salvage {
    PrefMap rows;
    // Rows the file says it holds, when it can still say (else -1).
    long long total = -1;
    bool complete = false;
};

// Scans the table in rowid order; at a page that cannot be read, probes ever farther ahead
// for the next rowid that can, so one bad page costs only its own rows.
bool ScanAround(sqlite3* db, PrefMap& rows) {
    const char* sql = "SELECT key, type, value, rowid FROM prefs WHERE rowid >= ?1 ORDER BY rowid";
    sqlite3_int64 last = 0;
    if (ReadRows(db, sql, INT64_MIN, rows, last)) {
        return true;
    }
    sqlite3_int64 top = 0;
    ReadRows(db, "SELECT key, type, value, rowid FROM prefs WHERE rowid <= ?1 ORDER BY rowid DESC",
             INT64_MAX, rows, top);
    for (sqlite3_int64 from = last + 1, step = 1; from <= top && from > 0; from += step) {
        const size_t before = rows.size();
        sqlite3_int64 reached = from;
        if (ReadRows(db, sql, from, rows, reached)) {
            break;
        }
        if (rows.size() > before) {
            from = reached;
            step = 1;
        } else {
            step = std::min<sqlite3_int64>(step * 2, sqlite3_int64{1} << 40);
        }
    }
    return false;
}

// Every row of a damaged file that can still be read.
Salvage SalvageRows(const std::filesystem::path& file) {
    Salvage out;
    for (int attempt = 0; attempt < 2 && !out.complete; ++attempt) {
        sqlite3* db = attempt == 0 ? OpenForReading(file) : OpenCopyInMemory(file);
        if (!db) {
            continue;
        }
        out.complete = ScanAround(db, out.rows);
        sqlite3_stmt* stmt = nullptr;
        if (out.total < 0 &&
            sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            out.total = sqlite3_column_int64(stmt, 0);
        }
        sqlite3_finalize(stmt);
        sqlite3_close(db);
    }
    return out;
}

std::string KeptAndLost(const Salvage& salvage) {
    std::string text = "kept " + std::to_string(salvage.rows.size()) + " saved values";
    if (!salvage.rows.empty()) {
        text += " (";
        size_t shown = 0;
        for (const auto& [key, value] : salvage.rows) {
            if (shown++ == 12) {
                text += ", ...";
                break;
            }
            text += (shown > 1 ? ", " : "") + key;
        }
        text += ")";
    }
    if (salvage.complete) {
        text += "; every row could be read";
    } else if (salvage.total >= 0 && salvage.total >= static_cast<long long>(salvage.rows.size())) {
        text += "; lost " +
                std::to_string(salvage.total - static_cast<long long>(salvage.rows.size())) +
                " that could not be read";
    } else {
        text += "; any other rows could not be read and are lost";
    }
    return text;
}

}  // namespace

std::unique_ptr<PrefDatabase> PrefDatabase::Open(const std::filesystem::path& file, PrefMap& rows) {
    namespace fs = std::filesystem;
    rows.clear();
    std::error_code ec;
    const bool exists = fs::exists(file, ec);
    const bool folderExists = fs::is_directory(FolderOf(file), ec);
    if (folderExists && (!Writable(FolderOf(file)) || (exists && !Writable(file)))) {
        return OpenReadOnly(file, exists, rows);
    }
    // An empty file would open as an empty database; ours always holds its table, so a file
    // cut to nothing is damage, and says so.
    const bool emptyFile = exists && fs::is_regular_file(file, ec) && fs::file_size(file, ec) == 0;
    Salvage salvage;
    std::string damage;
    // The second round opens the fresh file created after moving a damaged one aside.
    for (int round = 0; round < 2; ++round) {
        rows.clear();
        std::string why;
        std::unique_ptr<PrefDatabase> db;
        Outcome outcome = Outcome::Damaged;
        if (round > 0 || !emptyFile) {
            sqlite3* raw = nullptr;
            const int rc = sqlite3_open_v2(file.c_str(), &raw,
                                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
            if (rc != SQLITE_OK) {
                std::cerr << "PrefStore: cannot open " << file << " ("
                          << (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc))
                          << "); progress cannot be stored this run\n";
                sqlite3_close(raw);
                return nullptr;
            }
            db.reset(new PrefDatabase(file, raw));
            outcome = db->Load(rows, why);
        } else {
            why = "the file is empty (0 bytes)";
        }
        if (outcome == Outcome::Ok) {
            if (round > 0 && !salvage.rows.empty()) {
                PrefChanges changes;
                for (const auto& [key, value] : salvage.rows) {
                    changes.emplace(key, value);
                }
                if (db->Write(false, changes)) {
                    rows = salvage.rows;
                }
            }
            if (round > 0) {
                std::cerr << damage << "; " << KeptAndLost(salvage) << "\n";
            }
            return db;
        }
        db.reset();
        rows.clear();
        if (outcome == Outcome::Unavailable || round > 0) {
            std::cerr << "PrefStore: cannot read " << file << " (" << why
                      << "); progress cannot be stored this run\n";
            return nullptr;
        }
        if (!emptyFile) {
            salvage = SalvageRows(file);
        }
        std::string error;
        const auto aside = MoveAside(file, error);
        if (!aside) {
            std::cerr << "PrefStore: " << file << " is damaged (" << why
                      << ") and could not be moved aside (" << error << "); it is left untouched, "
                      << KeptAndLost(salvage) << " for this run, and progress cannot be stored\n";
            rows = salvage.rows;
            return nullptr;
        }
        damage = "PrefStore: " + file.string() + " is damaged (" + why +
                 "); the file was kept as " + aside->string() +
                 " and a new store holds what could be read";
    }
    return nullptr;
}

std::unique_ptr<PrefDatabase> PrefDatabase::OpenReadOnly(const std::filesystem::path& file,
                                                         bool exists, PrefMap& rows) {
    if (!exists) {
        std::cerr << "PrefStore: " << FolderOf(file)
                  << " cannot be written; play goes on from defaults, but progress cannot be "
                     "stored this run\n";
        return nullptr;
    }
    Salvage salvage = SalvageRows(file);
    rows = salvage.rows;
    std::cerr << "PrefStore: " << file
              << " cannot be written (read-only file or folder); the saved game is loaded ("
              << rows.size() << " values";
    if (!salvage.complete) {
        std::cerr << ", the file is damaged: " << KeptAndLost(salvage);
    }
    std::cerr << "), but progress cannot be stored this run; nothing on disk is changed\n";
    return nullptr;
}

PrefDatabase::PrefDatabase(std::filesystem::path file, sqlite3* db)
    : m_File(std::move(file)), m_Db(db) {}

PrefDatabase::~PrefDatabase() {
    for (sqlite3_stmt* stmt : {m_Begin, m_Commit, m_Rollback, m_Upsert, m_Delete, m_DeleteAll}) {
        sqlite3_finalize(stmt);
    }
    sqlite3_close(m_Db);
}

PrefDatabase::Outcome PrefDatabase::Classify(int rc) const {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ? Outcome::Damaged
                                                                 : Outcome::Unavailable;
}

namespace {

// Runs one fixed statement (no parameters) and collects every row as text.
int RunFixed(sqlite3* db, const char* sql, Rows* rows, std::string& why) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (rows) {
            auto& row = rows->emplace_back();
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                row.push_back(ColumnText(stmt, c));
            }
        }
        rc = SQLITE_OK;
    }
    if (rc != SQLITE_DONE) {
        why = sqlite3_errmsg(db);
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace

PrefDatabase::Outcome PrefDatabase::Load(PrefMap& rows, std::string& why) {
    sqlite3_busy_timeout(m_Db, kBusyTimeoutMs);
    // The file comes from disk, so it gets no power beyond plain tables.
    sqlite3_db_config(m_Db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(m_Db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);

    Rows check;
    if (const int rc = RunFixed(m_Db, "PRAGMA quick_check", &check, why); rc != SQLITE_OK) {
        return Classify(rc);
    }
    if (check.empty() || check[0].empty() || check[0][0] != "ok") {
        why = "quick_check: " + (check.empty() || check[0].empty() ? "no answer" : check[0][0]);
        return Outcome::Damaged;
    }
    bool empty = false;
    if (const Outcome schema = CheckSchema(empty, why); schema != Outcome::Ok) {
        return schema;
    }

    // Durability after a power cut: in WAL mode a commit appends its pages and a commit frame
    // to the -wal file, and synchronous=FULL fsyncs that file before COMMIT returns, so a
    // returned commit survives; a torn append fails the frame checksums and is dropped on the
    // next open, so a commit lands whole or not at all. (synchronous=NORMAL would stay atomic
    // but could lose the last commits.) One fsync per commit keeps per-frame commits cheap.
    // Where WAL is refused, the rollback journal with FULL is just as safe, only slower.
    Rows mode;
    std::string modeWhy;
    if (const int rc = RunFixed(m_Db, "PRAGMA journal_mode=WAL", &mode, modeWhy);
        rc != SQLITE_OK && Classify(rc) == Outcome::Damaged) {
        why = modeWhy;
        return Outcome::Damaged;
    }
    if (const int rc = RunFixed(m_Db, "PRAGMA synchronous=FULL", nullptr, why); rc != SQLITE_OK) {
        return Classify(rc);
    }
    if (empty) {
        const char* create = "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)";
        if (const int rc = RunFixed(m_Db, create, nullptr, why); rc != SQLITE_OK) {
            return Classify(rc);
        }
    }

    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(m_Db, "SELECT key, type, value FROM prefs", -1, &stmt, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        rc = SQLITE_OK;
        // A non-INTEGER primary key may be NULL in SQLite; such a row has no usable key.
        if (sqlite3_column_type(stmt, 0) == SQLITE_NULL) {
            std::cerr << "PrefStore: " << m_File << ": skipped a row with no key\n";
            continue;
        }
        std::string key = ColumnText(stmt, 0);
        const std::string type = ColumnText(stmt, 1);
        std::optional<PrefValue> value = ValueOf(stmt, type);
        if (!value) {
            std::cerr << "PrefStore: " << m_File << ": skipped key '" << key << "' (type '" << type
                      << "' with a value that does not fit it)\n";
            continue;
        }
        rows.insert_or_assign(std::move(key), std::move(*value));
    }
    if (rc != SQLITE_DONE) {
        why = sqlite3_errmsg(m_Db);
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        return Classify(rc);
    }
    return Prepare(why);
}

PrefDatabase::Outcome PrefDatabase::CheckSchema(bool& empty, std::string& why) {
    Rows objects;
    const char* listSql = "SELECT type, name FROM sqlite_master ORDER BY name";
    if (const int rc = RunFixed(m_Db, listSql, &objects, why); rc != SQLITE_OK) {
        return Classify(rc);
    }
    empty = objects.empty();
    if (empty) {
        return Outcome::Ok;
    }
    // Only the table and its key index: anything else (other tables, triggers, views) means
    // the file is not ours, or would run code on our writes.
    const Rows expected = {{"table", "prefs"}, {"index", "sqlite_autoindex_prefs_1"}};
    if (objects != expected) {
        why = "unexpected schema:";
        for (const auto& object : objects) {
            why += " " + object[0] + " " + object[1];
        }
        return Outcome::Damaged;
    }
    Rows columns;
    if (const int rc = RunFixed(m_Db, "PRAGMA table_info(prefs)", &columns, why); rc != SQLITE_OK) {
        return Classify(rc);
    }
    // table_info rows: cid, name, declared type, notnull, default, pk.
    const Rows wantedColumns = {{"0", "key", "TEXT", "0", "", "1"},
                                {"1", "type", "TEXT", "1", "", "0"},
                                {"2", "value", "", "0", "", "0"}};
    for (auto& column : columns) {
        if (column.size() > 2) {
            column[2] = Upper(column[2]);
        }
    }
    if (columns != wantedColumns) {
        why =
            "unexpected schema: table prefs does not have the columns "
            "(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)";
        return Outcome::Damaged;
    }
    return Outcome::Ok;
}

PrefDatabase::Outcome PrefDatabase::Prepare(std::string& why) {
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        // IMMEDIATE takes the write lock up front, so a locked file fails at BEGIN, before
        // anything is written.
        {&m_Begin, "BEGIN IMMEDIATE"},
        {&m_Commit, "COMMIT"},
        {&m_Rollback, "ROLLBACK"},
        {&m_Upsert, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)"},
        {&m_Delete, "DELETE FROM prefs WHERE key = ?1"},
        {&m_DeleteAll, "DELETE FROM prefs"},
    };
    for (const auto& [stmt, sql] : statements) {
        const int rc = sqlite3_prepare_v2(m_Db, sql, -1, stmt, nullptr);
        if (rc != SQLITE_OK) {
            why = sqlite3_errmsg(m_Db);
            return Classify(rc);
        }
    }
    return Outcome::Ok;
}

bool PrefDatabase::Step(sqlite3_stmt* stmt, std::string& why) {
    const int rc = sqlite3_step(stmt);
    const bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
    if (!ok) {
        why = sqlite3_errmsg(m_Db);
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return ok;
}

bool PrefDatabase::Write(bool deleteAll, const PrefChanges& changes) {
    std::string why;
    auto bindText = [&](sqlite3_stmt* stmt, int index, std::string_view text) {
        const int rc = sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_TRANSIENT,
                                           SQLITE_UTF8);
        if (rc != SQLITE_OK) {
            why = sqlite3_errstr(rc);
        }
        return rc == SQLITE_OK;
    };
    auto writeOne = [&](const std::string& key, const std::optional<PrefValue>& value) {
        if (!value) {
            return bindText(m_Delete, 1, key) && Step(m_Delete, why);
        }
        bool bound = bindText(m_Upsert, 1, key);
        if (const int* i = std::get_if<int>(&*value)) {
            bound = bound && bindText(m_Upsert, 2, "int") &&
                    sqlite3_bind_int(m_Upsert, 3, *i) == SQLITE_OK;
        } else if (const float* f = std::get_if<float>(&*value)) {
            bound = bound && bindText(m_Upsert, 2, "float") &&
                    sqlite3_bind_double(m_Upsert, 3, *f) == SQLITE_OK;
        } else {
            bound = bound && bindText(m_Upsert, 2, "string") &&
                    bindText(m_Upsert, 3, std::get<std::string>(*value));
        }
        if (!bound) {
            sqlite3_clear_bindings(m_Upsert);
            if (why.empty()) {
                why = sqlite3_errmsg(m_Db);
            }
            return false;
        }
        return Step(m_Upsert, why);
    };

    bool ok = Step(m_Begin, why) && (!deleteAll || Step(m_DeleteAll, why));
    for (auto it = changes.begin(); ok && it != changes.end(); ++it) {
        ok = writeOne(it->first, it->second);
    }
    ok = ok && Step(m_Commit, why);
    if (!ok) {
        // A failed statement may leave the transaction open (or SQLite may already have
        // rolled it back); either way nothing of this commit may stay.
        if (!sqlite3_get_autocommit(m_Db)) {
            std::string ignored;
            Step(m_Rollback, ignored);
        }
        ReportCommitFailure(why, changes.size() + (deleteAll ? 1 : 0));
        return false;
    }
    if (m_FailedCommits > 0) {
        std::cerr << "PrefStore: commit to " << m_File << " works again after " << m_FailedCommits
                  << " failed attempts\n";
        m_FailedCommits = 0;
    }
    return true;
}

void PrefDatabase::ReportCommitFailure(const std::string& why, size_t changes) {
    if (m_FailedCommits == 0) {
        std::cerr << "PrefStore: commit to " << m_File << " failed (" << why
                  << "); progress cannot be stored for now: " << changes
                  << " changes are kept in memory and retried at every commit\n";
    }
    ++m_FailedCommits;
}

}  // namespace engine
