// pusher-server as a program: started on 127.0.0.1 with a fresh database, asked properly and
// improperly, concurrently, and stopped.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <set>
#include <thread>
#include <vector>

#include "platform/services/CurlHttpClient.h"
#include "support/CheckinServerProcess.h"

namespace {

#ifdef PUSHER_SERVER_BINARY

// Runs the server binary as a child process and talks to it over loopback sockets. A test picks a
// database path, constructs CheckinServerProcess and needs a port above 0, which is read from the
// server's first output line. Requests then go through RawGet or RawExchange, or through the
// game's own client for HTTPS. Stop comes last: its 0 means that SIGTERM led to an ordinary exit,
// where death by a signal would give -1. Naming the database after the running test keeps tests in
// parallel processes off one another's files.
std::filesystem::path TempDb() {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    return std::filesystem::path(PUSHER_TEST_TMP) / "server" / (std::string(info->name()) + ".db");
}

// Folds a refused or empty answer into 0, so callers need only check for a value above 0. A body
// that does not start with a number makes stoll throw, which fails the test.
int64_t IdOf(const RawAnswer& a) {
    return a.status == 200 && !a.body.empty() ? std::stoll(a.body) : 0;
}

TEST(PusherServerTest, MalformedQueriesGet400OrZeroAndNeverStopTheServer) {
    CheckinServerProcess server(TempDb());
    ASSERT_GT(server.Port(), 0);
    // The table below needs one id that exists, for the repeated-uid case and for the one already
    // checked in today.
    const int64_t id = IdOf(RawGet(server.Port(), "/zorbavel/create.php"));
    ASSERT_GT(id, 0);
    const std::string login = "/zorbavel/login.php";
    // Two kinds of refusal are kept apart: a missing or repeated uid gets 400 and an empty body,
    // while a single uid that is no usable id gets 200 and "0". Among the latter, %2B5 decodes to
    // +5 and 9223372036854775808 is one more than an int64_t holds.
    const struct {
        // Sent exactly as written, since RawGet does no escaping; %00 and %zz reach the server
        // undecoded.
        std::string target;
        int status;
        const char* body;  // nullptr: any
    } cases[] = {
        {login, 400, ""},
        {login + "?foo=1", 400, ""},
        {login + "?uid=1&uid=2", 400, ""},
        {login + "?uid=" + std::to_string(id) + "&uid=" + std::to_string(id), 400, ""},
        {login + "?uid=", 200, "0"},
        {login + "?uid=abc", 200, "0"},
        {login + "?uid=12abc", 200, "0"},
        {login + "?uid=-5", 200, "0"},
        {login + "?uid=%2B5", 200, "0"},
        {login + "?uid=%00", 200, "0"},
        {login + "?uid=%zz", 200, "0"},
        {login + "?uid=123456789012345678901234567890", 200, "0"},
        {login + "?uid=9223372036854775808", 200, "0"},
        {login + "?uid=0", 200, "0"},
        {login + "?uid=31337", 200, "0"},                  // never issued
        {login + "?uid=" + std::to_string(id), 200, "0"},  // registered today: checked in
        {login + "?uid=" + std::string(20000, '1'), 414, nullptr},
        {"/zorbavel/other.php", 404, nullptr},
        {"/" + std::string(9000, 'a'), 414, nullptr},
    };
    for (const auto& c : cases) {
        const RawAnswer a = RawGet(server.Port(), c.target);
        // Some targets run to thousands of characters, so a failure message shows the first 80.
        EXPECT_EQ(a.status, c.status) << c.target.substr(0, 80);
        if (c.body) {
            EXPECT_EQ(a.body, c.body) << c.target.substr(0, 80);
        }
    }
    // Not GET, and not HTTP at all.
    EXPECT_NE(RawExchange(server.Port(),
                          "POST /zorbavel/create.php HTTP/1.1\r\nHost: x\r\nContent-Length: "
                          "0\r\nConnection: close\r\n\r\n")
                  .status,
              200);
    // The escape \x02 ends before the g because g is no hex digit; a letter from a to f there
    // would become part of the escape.
    EXPECT_EQ(RawExchange(server.Port(), "\x01\x02garbage\r\n\r\n").status, 400);
    // Passing false closes the socket straight after sending, before any blank line has ended the
    // headers.
    RawExchange(server.Port(), "GET /zorbavel/login.php?uid=1", false);  // cut short
    EXPECT_TRUE(server.Alive());
    // Alive shows that the process exists; a new registration shows that it still serves.
    EXPECT_GT(IdOf(RawGet(server.Port(), "/zorbavel/create.php")), 0);
    EXPECT_EQ(server.Stop(), 0);
}

TEST(PusherServerTest, ConcurrentRegistrationsGetDistinctRandomIdsAndAllAreKept) {
    CheckinServerProcess server(TempDb());
    ASSERT_GT(server.Port(), 0);
    constexpr int kThreads = 8;
    constexpr int kEach = 40;
    // Sized before the threads start, so the outer vector never moves. A thread appends to its own
    // ids[t] alone, and the lists are read after the joins, so no lock is needed.
    std::vector<std::vector<int64_t>> ids(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is copied because the loop changes it while the threads run. The rest may be
        // references, as all threads are joined before those locals go.
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                ids[t].push_back(IdOf(RawGet(server.Port(), "/zorbavel/create.php")));
            }
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    std::set<int64_t> distinct;
    int64_t above32Bits = 0;
    for (const auto& list : ids) {
        for (int64_t id : list) {
            // A failed request arrives here as the 0 from IdOf.
            EXPECT_GT(id, 0);
            distinct.insert(id);
            above32Bits += id > INT32_MAX ? 1 : 0;
        }
    }
    // 8 threads with 40 requests make 320 ids; one duplicate would leave the set at 319.
    EXPECT_EQ(distinct.size(), static_cast<size_t>(kThreads * kEach));
    // Drawn from the whole 63-bit range, not counted up.
    EXPECT_GT(above32Bits, kThreads * kEach * 9 / 10);
    EXPECT_EQ(
        RawGet(server.Port(), "/zorbavel/login.php?uid=" + std::to_string(*distinct.begin())).body,
        "0");
    EXPECT_EQ(server.Stop(), 0);
}

#endif

}  // namespace

namespace {

#ifdef PUSHER_SERVER_BINARY

// With a certificate and key the server speaks HTTPS; the game's client, which verifies
// certificates, refuses one that no authority signed.
TEST(PusherServerTest, ServesHttpsAndTheGameRefusesAnUnverifiedCertificate) {
    // A fixed folder instead of TempDb, because the certificate and key live beside the database.
    const auto dir = std::filesystem::path(PUSHER_TEST_TMP) / "server" / "tls";
    std::filesystem::create_directories(dir);
    const std::string cert = (dir / "cert.pem").string(), key = (dir / "key.pem").string();
    // Makes a self-signed certificate; -nodes leaves the key without a passphrase, so nothing has
    // to prompt for one.
    const std::string make =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 "
        "-keyout " +
        key + " -out " + cert + " >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) {
        GTEST_SKIP() << "no openssl program to make a test certificate";
    }
    CheckinServerProcess server(dir / "checkin.db", {"--cert", cert, "--key", key});
    ASSERT_GT(server.Port(), 0);
    EXPECT_TRUE(server.Secure());
    engine::CurlHttpClient client;
    const auto request =
        client.Fetch("https://127.0.0.1:" + std::to_string(server.Port()) + "/zorbavel/create.php");
    // The transfer advances through Pump, so the test has to keep calling it. The loop gives up
    // after 5000 rounds of at least 1 ms, about five seconds or more.
    for (int i = 0; i < 5000 && !request->IsDone(); ++i) {
        client.Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(request->IsDone());
    EXPECT_FALSE(request->Response().ok);
    // The refused connection must cost the client its request, not the server its life.
    EXPECT_TRUE(server.Alive());
    EXPECT_EQ(server.Stop(), 0);
}

#endif

}  // namespace
