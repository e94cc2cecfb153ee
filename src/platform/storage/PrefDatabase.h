#pragma once
// The SQLite side of PrefStore: opening and checking the file, loading its rows and writing
// commits. Only PrefStore uses it; callers go through PrefStore.
//
// The file holds one table, exactly `prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)`,
// with type one of 'int', 'float', 'string'. Every statement is prepared with bound
// parameters. Main thread only.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/storage/PrefValue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PrefDatabase {
public:
    // Opens `file` (creating it when missing), checks it and loads its rows into `rows`.
    // A damaged file or one with another schema is moved aside and a fresh one created, which
    // gets every row of the old one that could still be read (the report says what was kept
    // and what was lost). A file that cannot be opened returns nullptr; a read-only one is
    // loaded and returns nullptr (see OpenReadOnly). Every case is reported on stderr.
    static std::unique_ptr<PrefDatabase> Open(const std::filesystem::path& file, PrefMap& rows);

    ~PrefDatabase();
    PrefDatabase(const PrefDatabase&) = delete;
    PrefDatabase& operator=(const PrefDatabase&) = delete;

    // One transaction: empties the table when `deleteAll`, then applies `changes`. Returns
    // false, with the transaction rolled back and a note on stderr, when it could not commit.
    bool Write(bool deleteAll, const PrefChanges& changes);

private:
    enum class Outcome { Ok, Damaged, Unavailable };

    PrefDatabase(std::filesystem::path file, sqlite3* db);
    // A file or folder that cannot be written: loads what the file holds into `rows` without
    // touching anything, says once that progress cannot be stored, and returns nullptr (the
    // store then runs from memory on the loaded rows).
    static std::unique_ptr<PrefDatabase> OpenReadOnly(const std::filesystem::path& file,
                                                      bool exists, PrefMap& rows);
    Outcome Load(PrefMap& rows, std::string& why);
    Outcome CheckSchema(bool& empty, std::string& why);
    Outcome Prepare(std::string& why);
    bool Step(sqlite3_stmt* stmt, std::string& why);
    Outcome Classify(int rc) const;
    void ReportCommitFailure(const std::string& why, size_t changes);

    std::filesystem::path m_File;
    sqlite3* m_Db = nullptr;
    sqlite3_stmt* m_Begin = nullptr;
    sqlite3_stmt* m_Commit = nullptr;
    sqlite3_stmt* m_Rollback = nullptr;
    sqlite3_stmt* m_Upsert = nullptr;
    sqlite3_stmt* m_Delete = nullptr;
    sqlite3_stmt* m_DeleteAll = nullptr;
    // Commits failed in a row; a disk that stays full is reported once, not every frame.
    int m_FailedCommits = 0;
};

}  // namespace engine
