// Built-in settings, the content file and what a bad file does.
#include "platform/services/ProductSettings.h"

#include <gtest/gtest.h>

#include "platform/storage/Resources.h"

using namespace engine;

namespace {

// Runs fn and returns what it wrote to stderr. googletest allows one capture at a time, so fn must
// not start another.
std::string Stderr(const std::function<void()>& fn) {
    testing::internal::CaptureStderr();
    fn();
    return testing::internal::GetCapturedStderr();
}

TEST(ProductSettings, DefaultsNeedNoAccount) {
    const ProductSettings s = ProductSettings::Defaults();
    EXPECT_TRUE(s.adGameId.empty());
    EXPECT_FALSE(s.adTestMode);
    for (int i = 1; i <= 7; ++i) {
        EXPECT_FALSE(s.AchievementId("Achieve" + std::to_string(i) + "Id").empty()) << i;
    }
    // One past the seven known names: an unknown name gives an empty string and not an error.
    EXPECT_EQ(s.AchievementId("Achieve8Id"), "");
    EXPECT_FALSE(s.leaderboardId.empty());
}

TEST(ProductSettings, FileOverridesFieldByField) {
    const ProductSettings s = ProductSettings::Parse(
        R"({"adGameId": "3003", "adTestMode": true, "achievements": {"Achieve5Id": "CgkI5"},
            "serverBaseUrl": "https://example.org/game"})",
        "test.json");
    EXPECT_EQ(s.adGameId, "3003");
    EXPECT_TRUE(s.adTestMode);
    EXPECT_EQ(s.AchievementId("Achieve5Id"), "CgkI5");
    // The achievements are merged entry by entry. Naming Achieve5Id alone must not wipe out the
    // other six.
    EXPECT_EQ(s.AchievementId("Achieve6Id"),
              ProductSettings::Defaults().AchievementId("Achieve6Id"));
    EXPECT_EQ(s.serverBaseUrl, "https://example.org/game");
    EXPECT_EQ(s.leaderboardId, ProductSettings::Defaults().leaderboardId);
}

TEST(ProductSettings, BadFilesKeepDefaultsAndNeverPrintValues) {
    std::string err = Stderr([] {
        // The text breaks off inside a string, so nothing of it can be used and adGameId keeps its
        // empty default. The message names the file but not its content.
        const ProductSettings s = ProductSettings::Parse("{\"adGameId\": \"secret-77", "x.json");
        EXPECT_TRUE(s.adGameId.empty());
    });
    EXPECT_NE(err.find("x.json: not a JSON object"), std::string::npos);
    EXPECT_EQ(err.find("secret-77"), std::string::npos);

    err = Stderr([] {
        // Four fields of the wrong type in one file. Each is judged alone: it is reported by name,
        // keeps its default and does not stop the reading, so all four names turn up in one
        // report.
        const ProductSettings s = ProductSettings::Parse(
            R"({"adGameId": 77123, "adTestMode": "yes", "achievements": {"Achieve1Id": 5},
                "storePageUrl": ["secret-88"]})",
            "x.json");
        EXPECT_TRUE(s.adGameId.empty());
        EXPECT_FALSE(s.adTestMode);
        EXPECT_EQ(s.AchievementId("Achieve1Id"),
                  ProductSettings::Defaults().AchievementId("Achieve1Id"));
    });
    EXPECT_NE(err.find("'adGameId' must be a string"), std::string::npos);
    EXPECT_NE(err.find("'adTestMode'"), std::string::npos);
    EXPECT_NE(err.find("'Achieve1Id'"), std::string::npos);
    EXPECT_NE(err.find("'storePageUrl'"), std::string::npos);
    // The number and the text from the file must not appear, since settings can hold private
    // values.
    EXPECT_EQ(err.find("77123"), std::string::npos);
    EXPECT_EQ(err.find("secret-88"), std::string::npos);
}

TEST(ProductSettings, APlainHttpServerElsewhereSwitchesTheCheckInOff) {
    std::string err = Stderr([] {
        const ProductSettings s =
            ProductSettings::Parse(R"({"serverBaseUrl": "http://checkin.example.com/"})", "x.json");
        // A refused address becomes empty. The loopback address below is accepted, and it loses
        // its trailing slash.
        EXPECT_EQ(s.serverBaseUrl, "");
        EXPECT_EQ(ProductSettings::Parse(R"({"serverBaseUrl": "http://127.0.0.1:8080/"})", "x.json")
                      .serverBaseUrl,
                  "http://127.0.0.1:8080");
    });
    EXPECT_NE(err.find("'serverBaseUrl' must be https://"), std::string::npos);
    EXPECT_EQ(err.find("checkin.example.com"), std::string::npos);
}

TEST(ProductSettings, TheShippedFileReadsCleanly) {
    // Clears the installed settings so that Get has to load them inside the capture. Left in
    // place, they would make the empty report mean nothing.
    ProductSettings::Install(std::nullopt);
    const std::string err = Stderr([] { ProductSettings::Get(); });
    EXPECT_EQ(err, "");
    // Silence alone does not prove that a file was read, so its presence is checked as well.
    EXPECT_TRUE(Resources::Exists("settings.json"));
    EXPECT_EQ(ProductSettings::Get().AchievementId("Achieve7Id"),
              ProductSettings::Defaults().AchievementId("Achieve7Id"));
    // Leaves nothing installed for the tests that follow.
    ProductSettings::Install(std::nullopt);
}

}  // namespace
