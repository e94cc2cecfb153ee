// The engine's HTTP request: which addresses it takes, and that no answer, however bad, is
// taken for a good one or holds up the frame that collects it.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/services/CurlHttpClient.h"
#include "platform/services/ServerAddress.h"
#include "support/FaultyServer.h"

using namespace engine;

namespace {

using WallClock = std::chrono::steady_clock;

// Result of one wait. longestPumpSeconds is the slowest single Pump call, which is what a game
// frame would feel, and not the time of the whole request. done stays false if the limit ended the
// wait.
struct Waited {
    double longestPumpSeconds = 0.0;
    bool done = false;
};

// Pumps like the frame loop does until the request is done or the wall-clock limit passes.
Waited PumpUntilDone(HttpClient& client, const HttpRequest& request, double limitSeconds = 10.0) {
    Waited w;
    const auto start = WallClock::now();
    // The limit is looked at between pumps, so it cannot break off a Pump that blocks, but such a
    // Pump still shows up in longestPumpSeconds. A request that is already done is not pumped at
    // all.
    while (!request.IsDone() &&
           std::chrono::duration<double>(WallClock::now() - start).count() < limitSeconds) {
        const auto before = WallClock::now();
        client.Pump();
        const double took = std::chrono::duration<double>(WallClock::now() - before).count();
        w.longestPumpSeconds = std::max(w.longestPumpSeconds, took);
        // The sleep lies outside the timed part, so its 2 ms do not count against the pump, and it
        // keeps the loop from spinning.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    w.done = request.IsDone();
    return w;
}

// Both limits are far below the 10 s that PumpUntilDone allows by default, so a stuck transfer
// ends by the client's own time-out and not by the test giving up.
HttpLimits ShortLimits() {
    HttpLimits limits;
    limits.totalTimeoutMs = 400;
    limits.connectTimeoutMs = 300;
    return limits;
}

TEST(ServerAddressTest, HttpsAnywhereAndPlainHttpOnlyToThisMachine) {
    const struct {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://checkin.example.com", true},
        {"https://checkin.example.com:8443/base", true},
        {"http://127.0.0.1:8080", true},
        {"http://127.5.6.7", true},
        {"http://localhost:9000/zorbavel/create.php", true},
        {"http://[::1]:8080", true},
        {"http://checkin.example.com", false},
        {"http://10.0.0.1", false},
        {"http://127.0.0.1.example.com", false},
        {"http://128.0.0.1", false},
        {"http://user@127.0.0.1", false},
        {"https://user:pw@example.com", false},
        {"http://127.0.0.1:0", false},
        {"http://127.0.0.1:99999", false},
        {"http://127.0.0.1:", false},
        {"https://", false},
        {"ftp://127.0.0.1", false},
        {"file:///etc/passwd", false},
        {"https://exa mple.com", false},
        {"https://example.com/\n", false},
        {"https://example.com/\"", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ServerAddress::IsAllowed(c.url), c.allowed) << c.url;
    }
    // Both slashes go, so a path that starts with a slash can be appended without doubling it.
    EXPECT_EQ(ServerAddress::Trimmed("https://a.example//"), "https://a.example");
}

TEST(HttpClientTest, RefusedAddressesFailAtOnceWithoutATransfer) {
    CurlHttpClient client(ShortLimits());
    for (const char* url : {"http://example.com/zorbavel/create.php", "ftp://127.0.0.1/",
                            "https://user@example.com/"}) {
        // There is no Pump in this test: the refusal has to be complete when Fetch returns, and
        // the request must not be counted as in flight.
        const auto request = client.Fetch(url);
        EXPECT_TRUE(request->IsDone()) << url;
        EXPECT_FALSE(request->Response().ok) << url;
        EXPECT_EQ(client.InFlight(), 0u);
    }
}

TEST(HttpClientTest, AGoodAnswerArrivesInALaterPump) {
    FaultyServer server(FaultyServer::Mode::Body, "12abc");
    CurlHttpClient client(ShortLimits());
    const auto request = client.Fetch(server.Base() + "/zorbavel/create.php");
    EXPECT_FALSE(request->IsDone());
    EXPECT_EQ(client.InFlight(), 1u);
    // Stops the test on a time-out, since the response is worth reading only once the request is
    // done.
    ASSERT_TRUE(PumpUntilDone(client, *request).done);
    EXPECT_TRUE(request->Response().ok);
    EXPECT_EQ(request->Response().status, 200);
    // The transport does not judge the text; the game reads it strictly.
    EXPECT_EQ(request->Response().body, "12abc");
    EXPECT_EQ(client.InFlight(), 0u);
}

TEST(HttpClientTest, BadServersFailWithNoBodyAndNeverHoldUpAPump) {
    const struct {
        const char* name;
        FaultyServer::Mode mode;
    } cases[] = {
        {"500", FaultyServer::Mode::Status500},
        {"10 MB", FaultyServer::Mode::Huge},
        {"silent", FaultyServer::Mode::Silent},
        {"closed mid-body", FaultyServer::Mode::CutBody},
        {"redirect", FaultyServer::Mode::Redirect},
    };
    for (const auto& c : cases) {
        FaultyServer server(c.mode);
        // Long enough that a pump waiting on the network could not pass for a quick one.
        HttpLimits limits = ShortLimits();
        // With 1.5 s, a Pump that blocks until the time-out takes three times the 0.5 s allowed
        // below. The 400 ms of ShortLimits would slip under that bound.
        limits.totalTimeoutMs = 1500;
        CurlHttpClient client(limits);
        const auto request = client.Fetch(server.Base() + "/zorbavel/login.php?uid=5");
        const Waited w = PumpUntilDone(client, *request);
        ASSERT_TRUE(w.done) << c.name;
        EXPECT_FALSE(request->Response().ok) << c.name;
        // Holds even where part of a body did arrive, so a caller cannot mistake a fragment for an
        // answer.
        EXPECT_TRUE(request->Response().body.empty()) << c.name;
        EXPECT_FALSE(request->Response().error.empty()) << c.name;
        // The address carries uid in its query, and the error text must not repeat it.
        EXPECT_EQ(request->Response().error.find("uid"), std::string::npos) << c.name;
        // A pump that waited on the network would take the whole time-out.
        EXPECT_LT(w.longestPumpSeconds, 0.5) << c.name;
    }
}

TEST(HttpClientTest, AServerThatIsDownFails) {
    int port = 0;
    {
        FaultyServer gone(FaultyServer::Mode::Body, "1");
        port = std::stoi(gone.Base().substr(gone.Base().rfind(':') + 1));
    }
    CurlHttpClient client(ShortLimits());
    const auto request =
        client.Fetch("http://127.0.0.1:" + std::to_string(port) + "/zorbavel/create.php");
    ASSERT_TRUE(PumpUntilDone(client, *request).done);
    EXPECT_FALSE(request->Response().ok);
}

TEST(HttpClientTest, ShutdownFailsWhatIsStillRunning) {
    FaultyServer server(FaultyServer::Mode::Silent);
    // Held by pointer so that the client can be destroyed while the request handle lives on. No
    // short limits are needed, because nothing here waits for a time-out.
    auto client = std::make_unique<CurlHttpClient>();
    const auto request = client->Fetch(server.Base() + "/zorbavel/create.php");
    client->Pump();
    // Destroying the client has to finish the open request as failed, or whoever still holds it
    // would wait forever.
    client.reset();
    EXPECT_TRUE(request->IsDone());
    EXPECT_FALSE(request->Response().ok);
}

TEST(HttpClientTest, TheNullTwinAnswersNothingButRemembersWhatWasAsked) {
    NullHttpClient client;
    const auto request = client.Fetch("https://checkin.example.com/zorbavel/create.php");
    EXPECT_FALSE(request->IsDone());
    client.Pump();
    // Without an answer set, the request still ends in the next Pump, as a failure, and its
    // address stays in Requests().
    EXPECT_TRUE(request->IsDone());
    EXPECT_FALSE(request->Response().ok);
    ASSERT_EQ(client.Requests().size(), 1u);
    // Set after the first request has ended, so it serves the second Fetch: ok, status 200, body
    // "7".
    client.SetAnswer([](const std::string&) { return HttpResponse{true, 200, "7", {}}; });
    const auto answered = client.Fetch("https://checkin.example.com/zorbavel/create.php");
    client.Pump();
    EXPECT_EQ(answered->Response().body, "7");
}

}  // namespace
