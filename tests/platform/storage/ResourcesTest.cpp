/*
 * Checks how resource paths are confined to a root folder and how the data folder is chosen and
 * created. Both depend on process-wide state, the resource root and the environment variables, so
 * each test that changes it puts the old value back. Files are written straight to disk first and
 * then read through the tested calls, with stderr captured where a report is expected or must be
 * absent.
 */
#include "platform/storage/Resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/storage/DataFolder.h"
#include "platform/storage/StorageTestSupport.h"

using engine::DataFolder;
using engine::Resources;
using storage_test::TempDir;
using storage_test::WriteFile;

namespace {

// Points the resource root at an assets folder one level below the temporary folder, so a test can
// place a file just outside the root. The old root returns in TearDown, before m_Dir is destroyed
// and its folder possibly removed.
class ResourcesTest : public testing::Test {
protected:
    void SetUp() override {
        m_Old = Resources::Root();
        std::filesystem::create_directories(m_Dir / "assets" / "text");
        Resources::SetRoot(m_Dir / "assets");
    }
    void TearDown() override { Resources::SetRoot(m_Old); }

    TempDir m_Dir;
    std::filesystem::path m_Old;
};

}  // namespace

TEST_F(ResourcesTest, PathsThatLeaveTheRootAreRefused) {
    // The file really exists, so the failed loads of the two paths leading to it come from the
    // path check and not from a missing file.
    WriteFile(m_Dir / "secret.txt", "outside");
    const std::string withNul("text/a\0b", 8);
    for (std::string_view bad :
         {std::string_view(""), std::string_view("/etc/passwd"), std::string_view("../secret.txt"),
          std::string_view("text/../../secret.txt"), std::string_view("text\\a.txt"),
          std::string_view(withNul)}) {
        SCOPED_TRACE(std::string(bad));
        testing::internal::CaptureStderr();
        EXPECT_FALSE(Resources::IsSafeRelativePath(bad));
        EXPECT_FALSE(Resources::LoadBytes(bad).has_value());
        EXPECT_TRUE(Resources::Resolve(bad).empty());
        EXPECT_NE(testing::internal::GetCapturedStderr().find("refused"), std::string::npos);
    }
    // Dots that are only part of a name are fine.
    EXPECT_TRUE(Resources::IsSafeRelativePath("text/..name.txt"));
    EXPECT_TRUE(Resources::IsSafeRelativePath("scenes/a.b/c"));
}

TEST_F(ResourcesTest, LoadsBytesAndTextResources) {
    const std::string binary("\x00\x01\xff\r\n", 5);
    WriteFile(m_Dir / "assets" / "blob.bin", binary);
    WriteFile(m_Dir / "assets" / "text" / "hello.txt", "\xEF\xBB\xBFhi\r\n");
    // LoadBytes changes nothing: the NUL, the 0xFF byte and the CRLF all come back.
    EXPECT_EQ(Resources::LoadBytes("blob.bin"), binary);
    // The bare name "hello" finds text/hello.txt under the root. The UTF-8 byte order mark is
    // dropped, while the CRLF stays.
    EXPECT_EQ(Resources::LoadTextResource("hello"), "hi\r\n");
    EXPECT_TRUE(Resources::Exists("blob.bin"));

    testing::internal::CaptureStderr();
    EXPECT_FALSE(Resources::LoadBytes("nothing.bin").has_value());
    EXPECT_FALSE(Resources::LoadBytes("text").has_value());  // a folder
    EXPECT_FALSE(Resources::Exists("text"));
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_EQ(report.find("nothing.bin"), std::string::npos) << "a missing file is not noise";
}

TEST(DataFolderTest, ExplicitFolderWinsAndIsCreated) {
    TempDir dir;
    // Neither a nor b exists yet, so Prepare has to create the whole chain.
    const auto wanted = dir / "a" / "b";
    const auto prepared = DataFolder::Prepare(wanted);
    ASSERT_TRUE(prepared.has_value());
    EXPECT_EQ(*prepared, wanted);
    EXPECT_TRUE(std::filesystem::is_directory(wanted));

    // A file where the folder should be is a clear failure, not a crash.
    storage_test::WriteFile(dir / "plain", "x");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(DataFolder::Prepare(dir / "plain").has_value());
    EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
}

TEST(DataFolderTest, FollowsTheXdgRules) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // The values are copied because setenv may invalidate what getenv returned. The old pointers
    // are used later only to tell an unset variable from an empty one.
    const std::string savedXdg = oldXdg ? oldXdg : "";
    const std::string savedHome = oldHome ? oldHome : "";

    setenv("HOME", "/home/player", 1);
    setenv("XDG_DATA_HOME", "/xdg", 1);
    EXPECT_EQ(DataFolder::Locate(), std::filesystem::path("/xdg/pusher"));
    // The XDG rules accept absolute paths only, so a relative value counts as unset and the path
    // under HOME is used.
    setenv("XDG_DATA_HOME", "relative/dir", 1);
    EXPECT_EQ(DataFolder::Locate(), std::filesystem::path("/home/player/.local/share/pusher"));
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(DataFolder::Locate(), std::filesystem::path("/home/player/.local/share/pusher"));

    // The checks above do not stop the test when they fail, so the environment is restored even
    // then.
    oldXdg ? setenv("XDG_DATA_HOME", savedXdg.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    oldHome ? setenv("HOME", savedHome.c_str(), 1) : unsetenv("HOME");
}
