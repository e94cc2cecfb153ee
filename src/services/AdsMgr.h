#pragma once
// The game's side of the advertising service: starts it once with the product's game id and
// the consent records, and offers an interstitial video (at most every three minutes unless
// forced), a rewarded video with a watched-to-the-end callback, and a banner.
//
// One per process, on its own object kept across scene loads; made by Init(). Shows wait for
// their placement, asking every 0.25 s of game time, with no time-out. Main thread only; the
// service's answers arrive from the engine's services pump.
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/services/Advertising.h"
#include "platform/time/Coroutine.h"
#include "platform/time/DateTime.h"

class AdsMgr : public engine::ComponentT<AdsMgr, engine::Behaviour>,
               public engine::AdvertisingListener {
public:
    static constexpr std::string_view kTypeName = "AdsMgr";
    static constexpr double kVideoIntervalMinutes = 3.0;

    static inline AdsMgr* Manager = nullptr;

    std::string video_id = "video";
    std::string banner_id = "banner";
    std::string rewardedVideo_id = "rewardedVideo";
    std::function<void(bool)> RewardedVideoFinished;
    engine::WaitSeconds wait_0_25{0.25};
    engine::DateTime NotADTime;
    bool m_bBannerInit = false;
    bool m_bBannerShow = false;
    engine::BannerPosition m_BannerPos = engine::BannerPosition::BottomCenter;

    AdsMgr();
    AdsMgr(const AdsMgr& other);
    ~AdsMgr() override;
    void OnDestroy() override;

    // Finds or makes the manager and starts the service (once per process).
    static void Init();

    // False when an interstitial is not allowed yet; true once one was asked for.
    bool ShowVideo(bool bForce);
    void ShowRewardedVideo(std::function<void(bool)> callback);
    void ShowBanner();
    void HideBanner();
    void SetBannerPosition(engine::BannerPosition position);
    bool IsReadyVideo(bool rewardedVideo) const;
    // Started by whoever wants a banner: makes it usable once its placement is ready.
    engine::Coroutine ShowBannerWhenReady();

    void OnAdsFinish(const std::string& placementId, engine::ShowResult result) override;

private:
    void StartService();
    engine::Coroutine ShowWhenReady(std::string placementId);
    void PlaceBanner();

    bool m_bRegistered = false;
};
