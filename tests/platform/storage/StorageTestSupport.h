#pragma once
// Helpers for the storage tests: a fresh folder per test, a direct SQLite connection to look
// at (or lock) a store's file, and environment variables set for one test.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace storage_test {

inline std::filesystem::path TestTmpRoot() {
#ifdef PUSHER_TEST_TMP
    return PUSHER_TEST_TMP;
#else
    return std::filesystem::temp_directory_path();
#endif
}

// An empty folder named after the running test; removed again when the test passes.
class TempDir {
public:
    TempDir() {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("storage.") + info->test_suite_name() + "." + info->name() +
                           "." + std::to_string(::getpid());
        for (char& c : name) {
            if (c == '/') {
                c = '_';
            }
        }
        m_Path = TestTmpRoot() / name;
        std::filesystem::remove_all(m_Path);
        std::filesystem::create_directories(m_Path);
    }
    ~TempDir() {
        if (!testing::Test::HasFailure()) {
            std::error_code ec;
            std::filesystem::remove_all(m_Path, ec);
        }
    }
    const std::filesystem::path& Path() const { return m_Path; }
    std::filesystem::path operator/(const std::string& name) const { return m_Path / name; }

private:
    std::filesystem::path m_Path;
};

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A plain SQLite connection, independent of PrefStore.
class RawDb {
public:
    explicit RawDb(const std::filesystem::path& file) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &m_Db), SQLITE_OK);
    }
    ~RawDb() { sqlite3_close(m_Db); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    // Runs fixed SQL written by the test; returns SQLite's error text or "" on success.
    std::string Exec(const std::string& sql) {
        char* error = nullptr;
        const int rc = sqlite3_exec(m_Db, sql.c_str(), nullptr, nullptr, &error);
        std::string text = rc == SQLITE_OK ? "" : (error ? error : sqlite3_errstr(rc));
        sqlite3_free(error);
        return text;
    }
    // The first column of the first row as text, or nullopt for no row / NULL / error.
    std::optional<std::string> QueryText(const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        std::optional<std::string> result;
        if (sqlite3_prepare_v2(m_Db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_type(stmt, 0) != SQLITE_NULL) {
            result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        }
        sqlite3_finalize(stmt);
        return result;
    }

private:
    sqlite3* m_Db = nullptr;
};

// Sets (or, with nullptr, unsets) an environment variable until the end of the scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_Name(name) {
        if (const char* old = std::getenv(name)) {
            m_Old = old;
        }
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (m_Old) {
            ::setenv(m_Name.c_str(), m_Old->c_str(), 1);
        } else {
            ::unsetenv(m_Name.c_str());
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_Name;
    std::optional<std::string> m_Old;
};

}  // namespace storage_test
