// A damaged or foreign preference file never stops the game and is never deleted.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/storage/PrefStore.h"
#include "platform/storage/StorageTestSupport.h"

using engine::PrefStore;
using storage_test::RawDb;
using storage_test::ReadFile;
using storage_test::TempDir;
using storage_test::WriteFile;

namespace {

std::vector<std::filesystem::path> CorruptCopies(const TempDir& dir) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) {
            found.push_back(entry.path());
        }
    }
    return found;
}

}  // namespace

TEST(DamagedPrefStore, BadFilesAreMovedAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* what;
        void (*make)(const std::filesystem::path&);
    };
    const Case cases[] = {
        {"not a database", [](const std::filesystem::path& f) { WriteFile(f, "hello, world\n"); }},
        {"foreign schema",
         [](const std::filesystem::path& f) {
             RawDb db(f);
             ASSERT_EQ(db.Exec("CREATE TABLE other(a, b)"), "");
         }},
        {"extra trigger",
         [](const std::filesystem::path& f) {
             RawDb db(f);
             ASSERT_EQ(db.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, "
                               "value); CREATE TRIGGER t AFTER INSERT ON prefs BEGIN "
                               "DELETE FROM prefs; END"),
                       "");
         }},
        {"truncated pages",
         [](const std::filesystem::path& f) {
             {
                 auto store = PrefStore::Open(f);
                 for (int i = 0; i < 400; ++i) {
                     store->SetString("k" + std::to_string(i), std::string(200, 'x'));
                 }
                 ASSERT_TRUE(store->Commit());
             }
             {
                 RawDb db(f);  // fold the WAL back so the damage is in the main file
                 ASSERT_EQ(db.Exec("PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode=DELETE"),
                           "");
             }
             std::string bytes = ReadFile(f);
             ASSERT_GT(bytes.size(), 8192u);
             for (size_t i = 4096; i < bytes.size(); i += 7) {
                 bytes[i] = static_cast<char>(0xA5);
             }
             WriteFile(f, bytes);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const auto file = dir / PrefStore::kFileName;
        c.make(file);
        const std::string before = ReadFile(file);

        testing::internal::CaptureStderr();
        auto store = PrefStore::Open(file);
        const std::string report = testing::internal::GetCapturedStderr();

        EXPECT_NE(report.find("damaged"), std::string::npos) << report;
        EXPECT_TRUE(store->IsPersistent());
        EXPECT_FALSE(store->HasKey("k1"));
        const auto copies = CorruptCopies(dir);
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(ReadFile(copies[0]), before) << "the damaged file is kept byte for byte";

        // The fresh file works like any other.
        store->SetInt("c", 7);
        ASSERT_TRUE(store->Commit());
        store.reset();
        EXPECT_EQ(PrefStore::Open(file)->GetInt("c"), 7);
    }
}

// A row is taken by what its value holds: the game's key checks decide what a number stored
// as text, or too large for an int, is worth, and say so.
TEST(DamagedPrefStore, RowsAreTakenByWhatTheyHold) {
    TempDir dir;
    const auto file = dir / PrefStore::kFileName;
    {
        auto store = PrefStore::Open(file);
        store->SetInt("good", 1);
        ASSERT_TRUE(store->Commit());
    }
    {
        RawDb db(file);
        ASSERT_EQ(db.Exec("INSERT INTO prefs VALUES('big', 'int', 99999999999);"
                          "INSERT INTO prefs VALUES('word', 'int', 'abc');"
                          "INSERT INTO prefs VALUES('odd', 'colour', 3);"
                          "INSERT INTO prefs VALUES('half', 'int', 2.5);"),
                  "");
    }
    auto store = PrefStore::Open(file);
    EXPECT_EQ(store->GetInt("good"), 1);
    EXPECT_EQ(store->GetString("big"), "99999999999");
    EXPECT_EQ(store->GetString("word"), "abc");
    EXPECT_EQ(store->GetInt("odd"), 3);
    EXPECT_FLOAT_EQ(store->GetFloat("half"), 2.5f);
    EXPECT_TRUE(CorruptCopies(dir).empty()) << "a few odd rows do not condemn the file";
}

TEST(DamagedPrefStore, UnopenableFileRunsFromMemoryAndLeavesTheFolderAlone) {
    TempDir dir;
    const auto file = dir / "missing-folder" / PrefStore::kFileName;
    testing::internal::CaptureStderr();
    auto store = PrefStore::Open(file);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot open"), std::string::npos);
    EXPECT_FALSE(store->IsPersistent());
    store->SetInt("c", 3);
    EXPECT_EQ(store->GetInt("c"), 3);
    EXPECT_TRUE(store->Commit());
    EXPECT_FALSE(std::filesystem::exists(dir / "missing-folder"));
}
