// The notice scene's windows.
#include "layout/LayoutCheck.h"

#include "platform/app/AppServices.h"
#include "platform/services/HttpClient.h"
#include "platform/services/ProductSettings.h"
#include "profile/ProfileDates.h"
#include "ui/LoadWindow.h"
#include "ui/ReviewBonus.h"

using namespace layout_check;

namespace {

// The title's notice windows as the notice scene shows them to a player back after hours:
// the memo, the server bonus and the review question together, then the review's reward, the
// loading tips and the ranking page.
TEST_F(LayoutCheck, NoticeWindowsFitEveryScreenInEveryLanguage) {
    auto app = std::make_unique<NullAppServices>();
    app->SetInternetReachable(true);
    AppServices::Install(std::move(app));
    auto http = std::make_unique<NullHttpClient>();
    http->SetAnswer([](const std::string& url) {
        const bool registering = url.find("create.php") != std::string::npos;
        return HttpResponse{true, 200, registering ? "8128" : "1", {}};
    });
    HttpClient::Install(std::move(http));
    ProductSettings settings = ProductSettings::Defaults();
    settings.serverBaseUrl = "https://checkin.example.com";
    ProductSettings::Install(settings);
    for (int code = 0; code < static_cast<int>(std::size(kLanguages)); ++code) {
        const std::string lang = kLanguages[code];
        // The profile lives on from the game scene: coins earned while away, and a player
        // the server knows, whose check-in pays a crystal.
        User().TodayChargeCoin = 33;
        User().userdbid = 8128;
        Prefs().DeleteKey("weiv");
        UseLanguage(code, "SceneNotice");
        Frames(90);
        for (const char* name : {"MemoPanel", "BonusPanel", "ReviewPanel"}) {
            ASSERT_TRUE(Find(std::string("/UICamera/PanelManager/") + name)->ActiveSelf())
                << name << " did not come up, language " << lang;
            AllScreens(name, name, lang);
        }
        for (const char* name : {"MemoPanel", "BonusPanel", "ReviewPanel"}) {
            Find(std::string("/UICamera/PanelManager/") + name)->SetActive(false);
        }
        GameObject* reward = Find("/UICamera/PanelManager/ReviewBonusPanel");
        reward->GetComponent<ReviewBonus>()->ShowPage();
        Frames(3, 0.2f);
        AllScreens("review reward", "ReviewBonusPanel", lang);
        reward->SetActive(false);
        // The loading and ranking pages cover the screen and take no touch.
        Find("/UICamera/PanelManager/LoadPanel")->GetComponent<LoadWindow>()->GameStart();
        Frames(3, 0.2f);
        AllScreens("loading tips", "", lang);
        Find("/UICamera/PanelManager/LoadPanel")->SetActive(false);
        Find("/UICamera/PanelManager/RankPanel")->SetActive(true);
        Frames(1);
        AllScreens("ranking page", "", lang);
    }
    HttpClient::Install(nullptr);
    AppServices::Install(nullptr);
    Report();
}

}  // namespace
