// A damaged or foreign preference file never stops the game and is never deleted.
#include <gtest/gtest.h>

#include <algorithm>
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

// Lists the files set aside in this folder, known by the ".corrupt-" in their name. Directory
// order is unspecified, so callers should rely on the number of entries and not on their order.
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

// Enough rows to spread over many pages: 400 values of 200 bytes are about 80 KB. That is why half
// a file or one bad page can cost some rows and still leave others.
constexpr int kRows = 400;

// A store of kRows values, folded back into the main file so that damage to the file hits them.
void MakeStore(const std::filesystem::path& f) {
    {
        auto store = PrefStore::Open(f);
        for (int i = 0; i < kRows; ++i) {
            // The letter follows from the index, so k27 holds 200 times 'b' and a row that came
            // back wrong can be told from a good one.
            store->SetString("k" + std::to_string(i), std::string(200, 'a' + i % 26));
        }
        ASSERT_TRUE(store->Commit());
    }
    RawDb db(f);
    // The truncating checkpoint empties the write-ahead log into the main file, and leaving WAL
    // mode removes the log. Otherwise rows could be restored from it and the damage would not
    // count.
    ASSERT_EQ(db.Exec("PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode=DELETE"), "");
}

// Changes every step-th byte in the range from up to, but not including, to. XOR with a nonzero
// value alters a byte whatever it held. A failed ASSERT here leaves just this function, not the
// calling test.
void Damage(const std::filesystem::path& f, size_t from, size_t to, size_t step) {
    std::string bytes = ReadFile(f);
    ASSERT_GT(bytes.size(), to);
    for (size_t i = from; i < to; i += step) {
        bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
    }
    WriteFile(f, bytes);
}

TEST(DamagedPrefStore, BadFilesAreMovedAsideAndTheirReadableRowsCarriedOver) {
    struct Case {
        const char* what;
        void (*make)(const std::filesystem::path&);
        // Inclusive bounds on the rows that survive. They are equal where the outcome is certain;
        // for real damage the test asks that something is saved and something is lost.
        int minKept;
        int maxKept;
    };
    const Case cases[] = {
        {"not a database", [](const std::filesystem::path& f) { WriteFile(f, "hello, world\n"); },
         0, 0},
        {"empty file", [](const std::filesystem::path& f) { WriteFile(f, ""); }, 0, 0},
        {"foreign table",
         [](const std::filesystem::path& f) {
             // The rows are sound here and just the schema is wrong, so all 400 must be carried
             // over.
             MakeStore(f);
             ASSERT_EQ(RawDb(f).Exec("CREATE TABLE other(a, b)"), "");
         },
         kRows, kRows},
        {"extra trigger",
         [](const std::filesystem::path& f) {
             MakeStore(f);
             // This trigger would empty the table at the next insert. The rows have to move to the
             // new file without it, which the write and the second count further down would show.
             ASSERT_EQ(RawDb(f).Exec("CREATE TRIGGER t AFTER INSERT ON prefs BEGIN "
                                     "DELETE FROM prefs; END"),
                       "");
         },
         kRows, kRows},
        {"truncated",
         [](const std::filesystem::path& f) {
             MakeStore(f);
             std::filesystem::resize_file(f, std::filesystem::file_size(f) / 2);
         },
         1, kRows - 1},
        {"bit flips in one page",
         [](const std::filesystem::path& f) {
             MakeStore(f);
             // With 4096-byte pages this is the ninth page from its byte 100 on, offsets 32868 to
             // 36863, with every third byte changed.
             Damage(f, 8 * 4096 + 100, 9 * 4096, 3);
         },
         1, kRows - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const auto file = dir / PrefStore::kFileName;
        c.make(file);
        // Read before Open, which moves the file aside and puts a new one in its place.
        const std::string before = ReadFile(file);

        testing::internal::CaptureStderr();
        auto store = PrefStore::Open(file);
        const std::string report = testing::internal::GetCapturedStderr();

        EXPECT_NE(report.find("damaged"), std::string::npos) << report;
        EXPECT_TRUE(store->IsPersistent());
        int kept = 0;
        for (int i = 0; i < kRows; ++i) {
            // A missing key reads as an empty string, and no stored value is empty, so empty means
            // lost. A row that was kept must be whole, never half damaged.
            const std::string value = store->GetString("k" + std::to_string(i));
            if (!value.empty()) {
                ++kept;
                EXPECT_EQ(value, std::string(200, 'a' + i % 26)) << i;
            }
        }
        EXPECT_GE(kept, c.minKept);
        EXPECT_LE(kept, c.maxKept);
        EXPECT_NE(report.find("kept " + std::to_string(kept) + " saved values"), std::string::npos)
            << report;
        const auto copies = CorruptCopies(dir);
        // Must stop the test when it fails, because the next line uses the first entry.
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(ReadFile(copies[0]), before) << "the damaged file is kept byte for byte";

        // The new file holds what was kept and works like any other.
        store->SetInt("c", 7);
        ASSERT_TRUE(store->Commit());
        // Closes the store before the same file is opened again. The second Open has to be silent:
        // a message would mean that the new file is itself taken for damaged.
        store.reset();
        testing::internal::CaptureStderr();
        auto again = PrefStore::Open(file);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(again->GetInt("c"), 7);
        EXPECT_EQ(again->HasKey("k0") + 0, kept > 0 ? again->HasKey("k0") + 0 : 0);
        int keptAgain = 0;
        for (int i = 0; i < kRows; ++i) {
            keptAgain += again->HasKey("k" + std::to_string(i));
        }
        // Counts k0 to k399 alone, so the added "c" does not disturb the comparison with the first
        // count.
        EXPECT_EQ(keptAgain, kept);
    }
}

// A store that cannot be written (file or folder without write permission, or a full disk)
// still loads the saved game and plays it; nothing on disk changes.
TEST(DamagedPrefStore, ReadOnlyStoreLoadsAndTouchesNothing) {
    // The two cases differ: a read-only file cannot be changed, while a read-only folder prevents
    // new files, such as a journal, beside it.
    for (const bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "read-only folder" : "read-only file");
        TempDir dir;
        const auto file = dir / PrefStore::kFileName;
        {
            auto store = PrefStore::Open(file);
            store->SetInt("l", 7);
            store->SetString("ct", "AAAA");
            ASSERT_TRUE(store->Commit());
        }
        namespace fs = std::filesystem;
        const auto target = folder ? dir.Path() : file;
        // Kept so that they can be put back at the end; a folder without write permission could
        // not be emptied when TempDir cleans up.
        const auto perms = fs::status(target).permissions();
        fs::permissions(target,
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        const std::string before = ReadFile(file);
        // The names are noted as well as the content, so a side file or a moved copy would be
        // noticed.
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.Path())) {
            names.push_back(e.path().filename().string());
        }

        testing::internal::CaptureStderr();
        auto store = PrefStore::Open(file);
        EXPECT_EQ(store->GetInt("l"), 7);
        EXPECT_EQ(store->GetString("ct"), "AAAA");
        store->SetInt("l", 8);
        EXPECT_EQ(store->GetInt("l"), 8);
        // Commit reports success although nothing reaches the disk, so the game needs no special
        // path for a store that lives in memory.
        EXPECT_TRUE(store->Commit());
        store.reset();
        const std::string report = testing::internal::GetCapturedStderr();
        EXPECT_NE(report.find("progress cannot be stored"), std::string::npos) << report;
        // Exactly one line for the whole life of the store: the warning must not come back with
        // the change, the commit or the closing.
        EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << report;

        EXPECT_EQ(ReadFile(file), before);
        std::vector<std::string> after;
        for (const auto& e : fs::directory_iterator(dir.Path())) {
            after.push_back(e.path().filename().string());
        }
        EXPECT_EQ(after, names);
        fs::permissions(target, perms);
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
    // Too large for an int, whose maximum is 2147483647, so the value is kept as its digits and
    // not cut down.
    EXPECT_EQ(store->GetString("big"), "99999999999");
    EXPECT_EQ(store->GetString("word"), "abc");
    // The type name "colour" is unknown, but the value is an integer and is taken as one. In the
    // same way 2.5 marked as int is read as a float.
    EXPECT_EQ(store->GetInt("odd"), 3);
    EXPECT_FLOAT_EQ(store->GetFloat("half"), 2.5f);
    EXPECT_TRUE(CorruptCopies(dir).empty()) << "a few odd rows do not condemn the file";
}

TEST(DamagedPrefStore, UnopenableFileRunsFromMemoryAndLeavesTheFolderAlone) {
    TempDir dir;
    // The parent folder does not exist, so the database file cannot be created. Open must not
    // create the folder to help itself.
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
