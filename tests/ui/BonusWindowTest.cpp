// The server bonus against the real pusher-server on 127.0.0.1 (temporary database), and
// against a server that misbehaves: only a plain, in-range number ever stores an id or gives
// a crystal.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/app/AppServices.h"
#include "platform/services/CurlHttpClient.h"
#include "platform/services/ProductSettings.h"
#include "profile/UserInfo.h"
#include "support/CheckinServerProcess.h"
#include "support/FaultyServer.h"
#include "ui/BonusWindow.h"
#include "ui/ServerAnswer.h"
#include "ui/WindowTestSupport.h"

using namespace engine;

namespace {

// Runs the window through a real curl client against whichever server PointAt() names. A test sets
// up the server, the address and the user first, then calls RunBonusWindow(), because the window
// builds its request from them.
class BonusWindowTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        AppServices::Get().SetInternetReachable(true);
        HttpLimits limits;
        // Short limits keep the silent server cheap: each of its requests gives up after 0.6 s,
        // far inside the 10 s guard in RunBonusWindow().
        limits.totalTimeoutMs = 600;
        limits.connectTimeoutMs = 300;
        HttpClient::Install(std::make_unique<CurlHttpClient>(limits));
        m_User = UserInfo::Manager;
    }
    void TearDown() override {
        // The client and the reachability flag are process-wide, so they are put back before the
        // next test can inherit them.
        HttpClient::Install(nullptr);
        AppServices::Get().SetInternetReachable(false);
        WindowFixture::TearDown();
    }

    // Starts from the defaults each time, so nothing but the address differs and an earlier call
    // leaves no trace.
    static void PointAt(const std::string& base) {
        ProductSettings s = ProductSettings::Defaults();
        s.serverBaseUrl = base;
        ProductSettings::Install(s);
    }
    // The window as the scene lays it out, started and run until its request has settled.
    GameObject* RunBonusWindow() {
        GameObject* root = GameObject::Create("BonusPanel");
        for (const char* name : {"title", "msg1"}) {
            GameObject::Create(name, root)->AddComponent<UILabel>();
        }
        AddButton("msg_ok", root, root, "OnButtonOK");
        root->AddComponent<BonusWindow>();
        // The request goes out after half a second; then frames run until it is answered.
        Frames(40);
        // Forty frames are about 0.67 s of game time, past the half second delay. From here the
        // wait is on the wall clock, because the transfer takes real time however many frames run.
        // The limit turns a stuck request into a failed expectation and not a hung test.
        const auto start = std::chrono::steady_clock::now();
        while (HttpClient::Get().InFlight() > 0 &&
               std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Two spare frames after the client is idle, so the window has handled the answer before
        // the test looks.
        Frames(2);
        return root;
    }
    // Needs both the window active and its OK button switched on. The button is searched for among
    // inactive objects too, so a hidden one gives false by its own state.
    static bool Shown(GameObject* window) {
        GameObject* ok = window->FindInHierarchy("msg_ok", true);
        return window->ActiveInHierarchy() && ok && ok->ActiveSelf();
    }
    static std::string StoredId() { return PrefStore::Get().GetString("uidx", ""); }
    // Returns the first column of the first row, or -1 when the file does not open, the statement
    // is wrong or no row comes back, which no expected count equals. It opens for writing because
    // a test also inserts through it, with RETURNING supplying the row. The server process uses
    // the same file, hence the wait of up to 2 s on a lock.
    static int64_t Count(const std::filesystem::path& db, const char* sql) {
        sqlite3* h = nullptr;
        int64_t n = -1;
        if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(h, 2000);
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) == SQLITE_OK &&
                sqlite3_step(st) == SQLITE_ROW) {
                n = sqlite3_column_int64(st, 0);
            }
            sqlite3_finalize(st);
        }
        sqlite3_close(h);
        return n;
    }
    // Named after the running test, so two tests never count each other's rows.
    static std::filesystem::path TempDb() {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        return std::filesystem::path(PUSHER_TEST_TMP) / "checkin" /
               (std::string(info->name()) + ".db");
    }

    UserInfo* m_User = nullptr;
};

#ifdef PUSHER_SERVER_BINARY

TEST_F(BonusWindowTest, RegistrationStoresTheIdAndGivesACrystalOnlyAboveLevelOne) {
    CheckinServerProcess server(TempDb());
    ASSERT_GT(server.Port(), 0);
    PointAt(server.Base());
    // Level 1 has to come first: it expects the key "g" to be unset (-1), and the run at level 2
    // writes it. With 10 crystals, level 1 leaves 10 and level 2 leaves 11, and "g" then holds 11.
    for (const int level : {1, 2}) {
        SCOPED_TRACE(level);
        m_User->m_level = level;
        m_User->userdbid = 0;
        PrefStore::Get().DeleteKey("uidx");
        const int cash = m_User->Cash;
        GameObject* window = RunBonusWindow();
        EXPECT_GT(m_User->userdbid, 0);
        EXPECT_EQ(StoredId(), std::to_string(m_User->userdbid));
        EXPECT_EQ(m_User->Cash, cash + (level > 1 ? 1 : 0));
        EXPECT_EQ(PrefStore::Get().GetInt("g", -1), level > 1 ? cash + 1 : -1);
        EXPECT_EQ(Shown(window), level > 1);
    }
    // One row in each table per registration, so registering also counts as that day's check-in.
    EXPECT_EQ(Count(server.Db(), "SELECT count(*) FROM players"), 2);
    EXPECT_EQ(Count(server.Db(), "SELECT count(*) FROM checkins"), 2);
}

TEST_F(BonusWindowTest, TheFirstCheckInOfTheDayGivesOneCrystalOnce) {
    CheckinServerProcess server(TempDb());
    ASSERT_GT(server.Port(), 0);
    PointAt(server.Base());
    // A player the server registered on an earlier day.
    ASSERT_EQ(Count(server.Db(),
                    "INSERT INTO players(id, created) VALUES(4242, '2020-01-01') RETURNING 1"),
              1);
    // A nonzero id makes the window check in instead of registering.
    m_User->userdbid = 4242;
    const int cash = m_User->Cash;
    EXPECT_TRUE(Shown(RunBonusWindow()));
    EXPECT_EQ(m_User->Cash, cash + 1);
    EXPECT_FALSE(Shown(RunBonusWindow()));  // again today: "0"
    EXPECT_EQ(m_User->Cash, cash + 1);
    m_User->userdbid = 777;  // never issued: "0"
    EXPECT_FALSE(Shown(RunBonusWindow()));
    EXPECT_EQ(m_User->Cash, cash + 1);
    EXPECT_EQ(m_User->userdbid, 777);
    // Of the three runs only the first left a row; the repeat and the unknown id added none.
    EXPECT_EQ(Count(server.Db(), "SELECT count(*) FROM checkins"), 1);
}

#endif

TEST_F(BonusWindowTest, BadAnswersAndBadServersGiveStoreAndShowNothing) {
    // Above level 1 a successful registration would give a crystal, so an unchanged count here
    // means the answer was refused and not that the level was too low.
    m_User->m_level = 5;
    // The bodies fail for different reasons: some are not pure numbers, 99999999999999999999 does
    // not fit 64 bits, and "-5" and "0" are well-formed but not positive.
    const struct {
        const char* name;
        FaultyServer::Mode mode;
        const char* body;
    } cases[] = {
        {"500", FaultyServer::Mode::Status500, ""},
        {"10 MB", FaultyServer::Mode::Huge, ""},
        {"slow", FaultyServer::Mode::Silent, ""},
        {"closed mid-body", FaultyServer::Mode::CutBody, ""},
        {"12abc", FaultyServer::Mode::Body, "12abc"},
        {"-5", FaultyServer::Mode::Body, "-5"},
        {"too large", FaultyServer::Mode::Body, "99999999999999999999"},
        {"empty", FaultyServer::Mode::Body, ""},
        {"spaces", FaultyServer::Mode::Body, " 1"},
        {"line break", FaultyServer::Mode::Body, "1\n"},
        {"zero", FaultyServer::Mode::Body, "0"},
    };
    // Each case goes down both paths: id 0 registers, id 31 checks in.
    for (const bool registering : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (registering ? " registering" : " checking in"));
            FaultyServer server(c.mode, c.body);
            PointAt(server.Base());
            m_User->userdbid = registering ? 0 : 31;
            const int cash = m_User->Cash;
            GameObject* window = RunBonusWindow();
            // Exactly one connection per start, so a failed request is not retried behind the
            // window's back.
            EXPECT_EQ(server.Connections(), 1);
            EXPECT_EQ(m_User->Cash, cash);
            EXPECT_EQ(m_User->userdbid, registering ? 0 : 31);
            EXPECT_EQ(StoredId(), "");
            EXPECT_FALSE(Shown(window));
            // The next start asks again.
            RunBonusWindow();
            EXPECT_EQ(server.Connections(), 2);
        }
    }
    // A server that is down.
    PointAt("http://127.0.0.1:1");
    m_User->userdbid = 0;
    const int cash = m_User->Cash;
    EXPECT_FALSE(Shown(RunBonusWindow()));
    EXPECT_EQ(m_User->Cash, cash);
    EXPECT_EQ(StoredId(), "");
}

// The size of the answer does not matter: "+3" still adds one crystal, not three.
TEST_F(BonusWindowTest, APositiveCheckInFromAnyServerCounts) {
    FaultyServer server(FaultyServer::Mode::Body, "+3");
    PointAt(server.Base());
    m_User->userdbid = 31;
    const int cash = m_User->Cash;
    EXPECT_TRUE(Shown(RunBonusWindow()));
    EXPECT_EQ(m_User->Cash, cash + 1);
}

TEST_F(BonusWindowTest, WithoutInternetOrServerNoRequestIsMade) {
    auto null = std::make_unique<NullHttpClient>();
    // Install() takes the ownership, so this plain pointer is good only while that client stays
    // installed, which here is until TearDown().
    NullHttpClient* requests = null.get();
    HttpClient::Install(std::move(null));
    PointAt("https://checkin.example.com");
    AppServices::Get().SetInternetReachable(false);
    GameObject* offline = RunBonusWindow();
    EXPECT_FALSE(offline->ActiveSelf());
    AppServices::Get().SetInternetReachable(true);
    PointAt("");
    GameObject* noServer = RunBonusWindow();
    EXPECT_FALSE(noServer->ActiveSelf());
    EXPECT_TRUE(requests->Requests().empty());

    PointAt("https://checkin.example.com");
    // The id alone selects the address: 0 asks for a new player, 99 goes into the uid parameter of
    // the check-in.
    m_User->userdbid = 0;
    RunBonusWindow();
    ASSERT_EQ(requests->Requests().size(), 1u);
    EXPECT_EQ(requests->Requests()[0], "https://checkin.example.com/zorbavel/create.php");
    m_User->userdbid = 99;
    RunBonusWindow();
    ASSERT_EQ(requests->Requests().size(), 2u);
    EXPECT_EQ(requests->Requests()[1], "https://checkin.example.com/zorbavel/login.php?uid=99");
    EXPECT_EQ(StoredId(), "");
}

// Check-in answers must fit 32 signed bits, so 2147483647 passes and 2147483648 does not. New ids
// may use 63 bits but must be positive: 0 marks an unregistered user, so "0" and "-0" are refused,
// while leading zeros are accepted and "00042" is 42.
TEST(ServerAnswerTest, OnlyASignAndDigitsInRangeAreAnAnswer) {
    EXPECT_EQ(ServerAnswer::CheckIn("1"), 1);
    EXPECT_EQ(ServerAnswer::CheckIn("-5"), -5);
    EXPECT_EQ(ServerAnswer::CheckIn("+7"), 7);
    EXPECT_EQ(ServerAnswer::CheckIn("2147483647"), 2147483647);
    EXPECT_EQ(ServerAnswer::CheckIn("-2147483648"), INT32_MIN);
    for (const char* bad : {"", "-", "+", "2147483648", "12abc", " 1", "1 ", "1\n", "0x1", "1.0",
                            "--1", "99999999999999999999"}) {
        EXPECT_FALSE(ServerAnswer::CheckIn(bad)) << bad;
    }
    EXPECT_EQ(ServerAnswer::NewPlayerId("9223372036854775807"), INT64_MAX);
    EXPECT_EQ(ServerAnswer::NewPlayerId("00042"), 42);
    for (const char* bad :
         {"0", "-5", "9223372036854775808", "99999999999999999999", "12abc", "", "-0"}) {
        EXPECT_FALSE(ServerAnswer::NewPlayerId(bad)) << bad;
    }
}

}  // namespace
