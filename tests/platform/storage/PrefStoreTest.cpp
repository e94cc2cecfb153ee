/*
 * Exercises a key-value store of ints, floats and strings, on SQLite files in a temporary folder
 * and in memory, to pin down when a change becomes lasting. A store sees its own writes and
 * deletes at once, while the file changes on a commit. The file tests therefore commit and then
 * look through a second store, or a raw SQLite connection, on the same path. Where a test needs
 * the first store closed, the end of an inner scope does it. Reports go to stderr, so capturing
 * starts just before the call or scope end that should print.
 */
#include "platform/storage/PrefStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "platform/storage/StorageTestSupport.h"

using engine::PrefStore;
using storage_test::RawDb;
using storage_test::TempDir;

namespace {

// A long Base64-like text such as the field snapshot under "ct".
std::string LongBase64(size_t length, unsigned seed) {
    // Text is reproducible: the same length and seed give the same characters on each run.
    // Unsigned arithmetic wraps by definition, so the multiplications may overflow freely.
    static const char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text(length, 'A');
    unsigned x = seed * 2654435761u + 1;
    for (char& c : text) {
        x = x * 1103515245u + 12345u;
        // The low bits of a generator like this repeat after a few steps, so the index comes from
        // bit 16 upwards. The modulus 64 matches the alphabet's length and leaves out the array's
        // closing NUL.
        c = kAlphabet[(x >> 16) % 64];
    }
    // The result is two characters longer than asked: 300,000 gives 300,002.
    return text + "==";
}

}  // namespace

TEST(PrefStore, ValuesOfEveryTypeSurviveReopening) {
    TempDir dir;
    const std::string snapshot = LongBase64(300'000, 7);
    // The explicit length keeps the NUL at index 36 and the text behind it; a plain C string would
    // end there. The 42nd byte is the literal's own closing NUL. The quotes and SQL text show that
    // values are stored as data and not run as part of a statement.
    const std::string awkward = std::string("it's \"quoted\"; DROP TABLE prefs; --\n\0tail", 42);
    const std::string utf8 = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E \xED\x95\x9C\xEA\xB5\xAD";
    {
        auto store = PrefStore::OpenInFolder(dir.Path());
        ASSERT_TRUE(store->IsPersistent());
        store->SetInt("coin", 300);
        store->SetInt("min", INT_MIN);
        store->SetInt("max", INT_MAX);
        store->SetFloat("e", 12.75f);
        store->SetFloat("neg0", -0.f);
        store->SetFloat("inf", std::numeric_limits<float>::infinity());
        store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        store->SetFloat("tiny", std::numeric_limits<float>::denorm_min());
        store->SetString("et", "2021-03-05T14:07:09.0000000");
        store->SetString("ct", snapshot);
        store->SetString("awkward", awkward);
        store->SetString("utf8", utf8);
        store->SetString("empty", "");
        // Keys get the same treatment as values: a quote in the key must neither end the SQL text
        // nor alter the table.
        store->SetInt("it's a key; DROP TABLE prefs", 5);
        EXPECT_TRUE(store->Commit());
        EXPECT_FALSE(store->HasPendingChanges());
    }
    auto store = PrefStore::OpenInFolder(dir.Path());
    EXPECT_EQ(store->GetInt("coin"), 300);
    EXPECT_EQ(store->GetInt("min"), INT_MIN);
    EXPECT_EQ(store->GetInt("max"), INT_MAX);
    EXPECT_EQ(store->GetFloat("e"), 12.75f);
    // -0 compares equal to 0, so only the sign bit proves it survived. The default of 1 has no
    // sign bit, which makes a lost key fail here too.
    EXPECT_TRUE(std::signbit(store->GetFloat("neg0", 1.f)));
    EXPECT_EQ(store->GetFloat("inf"), std::numeric_limits<float>::infinity());
    // NaN is unequal to itself, so an equality check could not pass even with the right value.
    EXPECT_TRUE(std::isnan(store->GetFloat("nan")));
    EXPECT_EQ(store->GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(store->GetString("et"), "2021-03-05T14:07:09.0000000");
    EXPECT_EQ(store->GetString("ct"), snapshot);
    EXPECT_EQ(store->GetString("awkward"), awkward);
    EXPECT_EQ(store->GetString("utf8"), utf8);
    EXPECT_TRUE(store->HasKey("empty"));
    // The default "x" separates a stored empty string from a missing key, which would give "x".
    EXPECT_EQ(store->GetString("empty", "x"), "");
    EXPECT_EQ(store->GetInt("it's a key; DROP TABLE prefs"), 5);
    EXPECT_FALSE(store->HasPendingChanges());
}

TEST(PrefStore, TableHasTheDocumentedLayout) {
    TempDir dir;
    {
        auto store = PrefStore::OpenInFolder(dir.Path());
        store->SetInt("c", 3);
        store->SetFloat("j", 0.5f);
        store->SetString("id", "2021-05-03-02-07-09.25");
        ASSERT_TRUE(store->Commit());
    }
    RawDb db(dir / PrefStore::kFileName);
    // SQLite keeps the text of the CREATE statement, so this compares the layout word for word,
    // and a change in spacing or column order fails as well. The value column has no declared
    // type, so SQLite converts nothing on insert and typeof shows what the store bound.
    EXPECT_EQ(db.QueryText("SELECT sql FROM sqlite_master WHERE name = 'prefs'"),
              "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)");
    EXPECT_EQ(db.QueryText("SELECT type || ':' || typeof(value) || ':' || value FROM prefs "
                           "WHERE key = 'c'"),
              "int:integer:3");
    EXPECT_EQ(db.QueryText("SELECT type || ':' || typeof(value) FROM prefs WHERE key = 'j'"),
              "float:real");
    EXPECT_EQ(db.QueryText("SELECT type || ':' || value FROM prefs WHERE key = 'id'"),
              "string:2021-05-03-02-07-09.25");
    // WAL mode is recorded in the database file, which is why a connection that never asked for it
    // reports it.
    EXPECT_EQ(db.QueryText("PRAGMA journal_mode"), "wal");
}

TEST(PrefStore, OnlyCommittedChangesReachTheFile) {
    TempDir dir;
    auto writer = PrefStore::OpenInFolder(dir.Path());
    writer->SetInt("c", 1);
    writer->SetString("ct", "snapshot-1");
    ASSERT_TRUE(writer->Commit());

    // These three changes cover two overwritten keys and one new key, so the reader can show both
    // an old value and an absence.
    writer->SetInt("c", 2);
    writer->SetString("ct", "snapshot-2");
    writer->SetInt("new", 9);
    // The writer reads its own changes at once...
    EXPECT_EQ(writer->GetInt("c"), 2);
    EXPECT_EQ(writer->GetString("ct"), "snapshot-2");
    EXPECT_TRUE(writer->HasPendingChanges());
    {
        // ...while the file still holds the last commit.
        auto reader = PrefStore::OpenInFolder(dir.Path());
        EXPECT_EQ(reader->GetInt("c"), 1);
        EXPECT_EQ(reader->GetString("ct"), "snapshot-1");
        EXPECT_FALSE(reader->HasKey("new"));
    }
    ASSERT_TRUE(writer->Commit());
    // A new reader is opened after the second commit, so the values come from the file and not
    // from anything an earlier store had loaded.
    auto reader = PrefStore::OpenInFolder(dir.Path());
    EXPECT_EQ(reader->GetInt("c"), 2);
    EXPECT_EQ(reader->GetString("ct"), "snapshot-2");
    EXPECT_EQ(reader->GetInt("new"), 9);
}

TEST(PrefStore, ClosingWithoutCommitDropsTheChanges) {
    TempDir dir;
    {
        auto store = PrefStore::OpenInFolder(dir.Path());
        store->SetInt("c", 1);
        ASSERT_TRUE(store->Commit());
        store->SetInt("c", 2);
        // The warning is printed while the store is being closed, so capturing has to begin inside
        // the scope and end after it. Started any later, it would miss the text.
        testing::internal::CaptureStderr();
    }
    EXPECT_NE(testing::internal::GetCapturedStderr().find("uncommitted"), std::string::npos);
    // The 2 was never committed, so the file still gives 1.
    EXPECT_EQ(PrefStore::OpenInFolder(dir.Path())->GetInt("c"), 1);
}

TEST(PrefStore, DeletesAreCommittedLikeWrites) {
    TempDir dir;
    {
        auto store = PrefStore::OpenInFolder(dir.Path());
        store->SetInt("a", 1);
        store->SetInt("b", 2);
        store->SetInt("c", 3);
        ASSERT_TRUE(store->Commit());

        store->DeleteKey("b");
        // Deleting a key that does not exist is harmless and does not spoil the commit that
        // follows.
        store->DeleteKey("never-there");
        EXPECT_FALSE(store->HasKey("b"));
        // A pending delete already hides the committed 2, so the read falls back to -1 before
        // anything is written.
        EXPECT_EQ(store->GetInt("b", -1), -1);
        ASSERT_TRUE(store->Commit());
    }
    {
        auto store = PrefStore::OpenInFolder(dir.Path());
        EXPECT_TRUE(store->HasKey("a"));
        EXPECT_FALSE(store->HasKey("b"));
        // DeleteAll, then new writes in the same commit: only the new writes remain.
        store->DeleteAll();
        EXPECT_FALSE(store->HasKey("a"));
        // The order matters: c is written after DeleteAll and survives as 30, while the old 3 is
        // gone. d is written and deleted within one commit, so the last operation on a key decides
        // what is stored.
        store->SetInt("c", 30);
        store->SetInt("d", 4);
        store->DeleteKey("d");
        ASSERT_TRUE(store->Commit());
    }
    auto store = PrefStore::OpenInFolder(dir.Path());
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("d"));
    EXPECT_EQ(store->GetInt("c"), 30);
}

// Getters do not convert between types. A key stored with another type acts like a missing key and
// yields the caller's default, so the string "12" is not read as the int 12. HasKey ignores the
// type, so it can be true where a getter returns its default.
TEST(PrefStore, AnotherTypeThanStoredGivesTheDefault) {
    auto store = PrefStore::OpenInMemory();
    store->SetInt("i", 7);
    store->SetFloat("f", 2.5f);
    store->SetString("s", "12");
    EXPECT_EQ(store->GetFloat("i", -1.f), -1.f);
    EXPECT_EQ(store->GetString("i", "def"), "def");
    EXPECT_EQ(store->GetInt("f", -1), -1);
    EXPECT_EQ(store->GetString("f", "def"), "def");
    EXPECT_EQ(store->GetInt("s", -1), -1);
    EXPECT_EQ(store->GetFloat("s", -1.f), -1.f);
    EXPECT_EQ(store->GetInt("missing", 42), 42);
    EXPECT_TRUE(store->HasKey("f"));

    // Writing another type replaces the value and its type.
    store->SetString("i", "seven");
    EXPECT_EQ(store->GetInt("i", -1), -1);
    EXPECT_EQ(store->GetString("i"), "seven");
}

TEST(PrefStore, TypeChangesAndMismatchesSurviveReopening) {
    TempDir dir;
    {
        auto store = PrefStore::OpenInFolder(dir.Path());
        store->SetInt("k", 1);
        ASSERT_TRUE(store->Commit());
        // The number stays 1 and only the type changes, so the file must record the type beside
        // the value. The commit in between means an existing row is replaced, not a pending entry.
        store->SetFloat("k", 1.f);
        ASSERT_TRUE(store->Commit());
    }
    auto store = PrefStore::OpenInFolder(dir.Path());
    EXPECT_EQ(store->GetInt("k", -5), -5);
    EXPECT_EQ(store->GetFloat("k"), 1.f);
}

// A write equal to the stored value is no change, which spares a commit with nothing new in it.
// Equality means the same type and the same bits: two quiet NaNs match although NaN != NaN, while
// 0 and -0 differ although they compare equal.
TEST(PrefStore, RewritingTheSameValueLeavesNothingPending) {
    auto store = PrefStore::OpenInMemory();
    store->SetInt("c", 5);
    store->SetFloat("f", 0.f);
    store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store->SetString("s", "x");
    ASSERT_TRUE(store->Commit());
    store->SetInt("c", 5);
    store->SetFloat("f", 0.f);
    store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store->SetString("s", "x");
    EXPECT_FALSE(store->HasPendingChanges());
    // Different bits or another type are changes.
    store->SetFloat("f", -0.f);
    EXPECT_TRUE(store->HasPendingChanges());
    ASSERT_TRUE(store->Commit());
    // c holds the int 5, so the float 5 counts as a change of type.
    store->SetFloat("c", 5.f);
    EXPECT_TRUE(store->HasPendingChanges());
}

TEST(PrefStore, FailedCommitKeepsChangesForTheNextOne) {
    TempDir dir;
    const auto file = dir / PrefStore::kFileName;
    auto store = PrefStore::Open(file);
    store->SetInt("c", 1);
    ASSERT_TRUE(store->Commit());

    // Opened after the first commit, so the database and its table already exist when the lock is
    // taken.
    RawDb other(file);
    // Another connection holding the write lock makes the store's commits fail.
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), "");
    // With no changes waiting, Commit succeeds without needing the write lock that the other
    // connection holds.
    EXPECT_TRUE(store->Commit()) << "nothing pending must not touch the file";

    store->SetInt("c", 2);
    store->SetString("ct", "snapshot");
    testing::internal::CaptureStderr();
    // The second failure must stay quiet: two failed commits produce one line, so a lock that
    // lasts does not flood the log with repeats.
    EXPECT_FALSE(store->Commit());
    EXPECT_FALSE(store->Commit());
    const std::string failures = testing::internal::GetCapturedStderr();
    EXPECT_NE(failures.find("failed"), std::string::npos);
    EXPECT_EQ(std::count(failures.begin(), failures.end(), '\n'), 1)
        << "reported once: " << failures;
    // A failed commit loses nothing: the changes stay pending and readable, and the next commit
    // tries them again.
    EXPECT_TRUE(store->HasPendingChanges());
    EXPECT_EQ(store->GetInt("c"), 2);

    ASSERT_EQ(other.Exec("ROLLBACK"), "");
    testing::internal::CaptureStderr();
    // No value is set again before this call, so the 2 and the snapshot read back below come from
    // the changes kept through both failures. The first success after a failure also announces the
    // recovery.
    EXPECT_TRUE(store->Commit());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("works again"), std::string::npos);
    EXPECT_FALSE(store->HasPendingChanges());

    auto reader = PrefStore::Open(file);
    EXPECT_EQ(reader->GetInt("c"), 2);
    EXPECT_EQ(reader->GetString("ct"), "snapshot");
}

TEST(PrefStore, InMemoryStoreKeepsNothingOnDisk) {
    auto store = PrefStore::OpenInMemory();
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_TRUE(store->FilePath().empty());
    store->SetInt("c", 1);
    EXPECT_TRUE(store->HasPendingChanges());
    // Without a file there is still a pending state, and flushing succeeds and clears it as a
    // commit does.
    EXPECT_TRUE(store->Flush());
    EXPECT_FALSE(store->HasPendingChanges());
    EXPECT_EQ(store->GetInt("c"), 1);
}

TEST(PrefStore, GetReturnsTheInstalledStoreOrAFallback) {
    // The installed store is process-wide state, so the test first clears whatever was there to
    // reach the fallback.
    PrefStore::Install(nullptr);
    PrefStore& fallback = PrefStore::Get();
    EXPECT_FALSE(fallback.IsPersistent());
    fallback.SetInt("fallback-key", 1);
    EXPECT_EQ(&PrefStore::Get(), &fallback);

    auto installed = PrefStore::OpenInMemory();
    // The address is taken before ownership moves to Install, because the local pointer cannot be
    // relied on for it afterwards.
    PrefStore* raw = installed.get();
    PrefStore::Install(std::move(installed));
    EXPECT_EQ(&PrefStore::Get(), raw);
    EXPECT_FALSE(PrefStore::Get().HasKey("fallback-key"));

    PrefStore::Install(nullptr);
    // The fallback outlives an installed store: the same object comes back with its key intact.
    EXPECT_EQ(&PrefStore::Get(), &fallback);
    EXPECT_EQ(PrefStore::Get().GetInt("fallback-key"), 1);
    // The fallback stays in the process after this test, so its key is removed to keep it out of
    // later tests.
    fallback.DeleteAll();
}

// Commit hooks see what is pending and what they write joins the same transaction; a hook
// that is removed runs no more.
TEST(PrefStore, CommitHooksAddToTheSameTransaction) {
    TempDir dir;
    const auto file = dir / PrefStore::kFileName;
    auto store = PrefStore::Open(file);
    int runs = 0;
    // The hook captures runs by reference, so it must not be called once this test has returned;
    // the removal below detaches it.
    const int id = store->AddCommitHook([&runs](PrefStore& s) {
        ++runs;
        if (s.IsPending("g")) {
            s.SetString("ct", "field of g=" + std::to_string(s.GetInt("g")));
        }
        EXPECT_FALSE(s.Commit()) << "a hook cannot commit";
    });
    EXPECT_TRUE(store->Commit());
    EXPECT_EQ(runs, 0) << "nothing pending, no hooks";
    store->SetInt("g", 12);
    EXPECT_TRUE(store->Commit());
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(store->HasPendingChanges());
    // A second store reads the file, which shows that the hook's write was saved by the very
    // commit that triggered it. With g at 12 the text ends in 12.
    EXPECT_EQ(PrefStore::Open(file)->GetString("ct"), "field of g=12");
    store->RemoveCommitHook(id);
    store->SetInt("g", 13);
    EXPECT_TRUE(store->Commit());
    EXPECT_EQ(runs, 1);
}
