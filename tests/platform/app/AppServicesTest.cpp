/*
 * Checks two things about AppServices: which strings count as web addresses that may be opened,
 * and how the null implementation handles them. A table drives the address test, one verdict for
 * each string. The second test passes one good and one bad address through OpenUrl and reads back
 * what was recorded.
 */
#include "platform/app/AppServices.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(AppServicesAddress, OnlyPlainWebAddressesPass) {
    struct Case {
        const char* url;
        bool ok;
    };
    const Case cases[] = {
        {"https://example.com/app?id=1&x=2", true},
        {"HTTP://example.com", true},
        {"http://127.0.0.1:8080/path#frag", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.com", false},
        {"-https://example.com", false},  // would read as an option
        {"https://", false},
        {"https:///path", false},
        {"https://example.com/a b", false},
        {"https://example.com/$(reboot)'", false},
        {"https://example.com/\"x", false},
        {"https://example.com/\n--help", false},
        {"https://example.com/\x1b[2J", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AppServices::IsWebAddress(c.url), c.ok) << c.url;
    }
}

TEST(AppServicesAddress, NullTwinRecordsWithoutOpeningAndDefaultsOffline) {
    NullAppServices services;
    EXPECT_FALSE(services.InternetReachable());
    EXPECT_TRUE(services.OpenUrl("https://example.com/store"));
    // The refusal is reported on stderr, so it is captured here to check the message. The count of
    // one afterwards shows that the refused address was not recorded.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(services.OpenUrl("file:///etc/passwd"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("refusing"), std::string::npos);
    ASSERT_EQ(services.OpenedUrls().size(), 1u);
    EXPECT_EQ(services.OpenedUrls()[0], "https://example.com/store");
    services.SetInternetReachable(true);
    EXPECT_TRUE(services.InternetReachable());
}

}  // namespace
