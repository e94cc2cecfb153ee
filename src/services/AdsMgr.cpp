/*
 * Connects the game to the advertising service. Init must run first: it settles the one Manager
 * and starts the service with this object as listener. Video requests become coroutines that poll
 * until their placement is ready, and the end of a show comes back through OnAdsFinish to the
 * stored callback. The banner instead rests on two flags, wanted and ready, and appears once both
 * are set, in either order.
 */
#include "services/AdsMgr.h"

#include "platform/core/ComponentFactory.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/services/ProductSettings.h"
#include "platform/time/Clock.h"

ENGINE_REGISTER_COMPONENT(AdsMgr);

namespace {

engine::Advertising& Ads() {
    return engine::Advertising::Get();
}

}  // namespace

AdsMgr::AdsMgr() : NotADTime(engine::Clock::Now()) {}

// A copy (Instantiate) is a fresh manager: no callback, not the service's listener.
AdsMgr::AdsMgr(const AdsMgr& other)
    : ComponentT(other),
      AdvertisingListener(other),
      video_id(other.video_id),
      banner_id(other.banner_id),
      rewardedVideo_id(other.rewardedVideo_id),
      NotADTime(engine::Clock::Now()) {}

AdsMgr::~AdsMgr() {
    // Only the current listener is taken off, so a discarded copy can't disconnect the active
    // manager.
    if (m_bRegistered && Ads().Listener() == this) {
        Ads().SetListener(nullptr);
    }
    if (Manager == this) {
        Manager = nullptr;
    }
}

void AdsMgr::OnDestroy() {
    if (m_bRegistered && Ads().Listener() == this) {
        Ads().SetListener(nullptr);
    }
    // Cleared so that the destructor, which makes the same check later, has nothing left to undo.
    m_bRegistered = false;
    if (Manager == this) {
        Manager = nullptr;
    }
}

void AdsMgr::Init() {
    if (Manager) {
        return;
    }
    AdsMgr* found = engine::SceneManager::Get().FindObjectOfType<AdsMgr>();
    if (!found) {
        found = engine::GameObject::Create("AdsMgr")->AddComponent<AdsMgr>();
    }
    Manager = found;
    Manager->StartService();
}

void AdsMgr::StartService() {
    // Done before the game id is looked at, so the manager outlives scene loads even when the
    // service isn't started.
    engine::SceneManager::Get().DontDestroyOnLoad(GetGameObject());
    const engine::ProductSettings& settings = engine::ProductSettings::Get();
    if (settings.adGameId.empty()) {
        return;
    }
    Ads().SetListener(this);
    m_bRegistered = true;
    Ads().Initialize(settings.adGameId, settings.adTestMode);
    Ads().SetMetaData({"gdpr", {{"consent", "false"}}});
    Ads().SetMetaData({"privacy", {{"consent", "false"}}});
}

bool AdsMgr::ShowVideo(bool bForce) {
    const engine::DateTime now = engine::Clock::Now();
    // After a request at 12:00 an unforced one is refused until 12:03 and accepted from exactly
    // then.
    if (!bForce && NotADTime > now) {
        return false;
    }
    // The interval runs from the request, not from the moment the video appears, and a forced
    // request restarts it too.
    NotADTime = now.AddMinutes(kVideoIntervalMinutes);
    StartCoroutine(ShowWhenReady(video_id));
    return true;
}

void AdsMgr::ShowRewardedVideo(std::function<void(bool)> callback) {
    // Stored before the wait begins; a second request replaces a callback that hasn't been called
    // yet.
    RewardedVideoFinished = std::move(callback);
    StartCoroutine(ShowWhenReady(rewardedVideo_id));
}

// The id is taken by value because the coroutine needs it after the caller's string may be gone.
engine::Coroutine AdsMgr::ShowWhenReady(std::string placementId) {
    while (!Ads().IsReady(placementId)) {
        co_await wait_0_25;
    }
    Ads().Show(placementId);
}

void AdsMgr::OnAdsFinish(const std::string& /*placementId*/, engine::ShowResult result) {
    if (!RewardedVideoFinished) {
        return;
    }
    // Cleared before the call: the callback may ask for the next video.
    auto callback = std::move(RewardedVideoFinished);
    RewardedVideoFinished = nullptr;
    // Any result other than Finished reports false, so the caller gives no reward for it.
    callback(result == engine::ShowResult::Finished);
}

bool AdsMgr::IsReadyVideo(bool rewardedVideo) const {
    return Ads().IsReady(rewardedVideo ? rewardedVideo_id : video_id);
}

engine::Coroutine AdsMgr::ShowBannerWhenReady() {
    while (!Ads().IsReady(banner_id)) {
        co_await wait_0_25;
    }
    m_bBannerInit = true;
    // ShowBanner may have been called while the placement was loading; that wish is carried out
    // now, unless HideBanner withdrew it.
    if (m_bBannerShow) {
        PlaceBanner();
    }
}

void AdsMgr::PlaceBanner() {
    Ads().SetBannerPosition(m_BannerPos);
    Ads().ShowBanner(banner_id);
}

void AdsMgr::ShowBanner() {
    if (m_bBannerShow) {
        return;
    }
    m_bBannerShow = true;
    if (m_bBannerInit) {
        PlaceBanner();
    }
}

void AdsMgr::HideBanner() {
    if (!m_bBannerShow) {
        return;
    }
    m_bBannerShow = false;
    if (m_bBannerInit) {
        Ads().HideBanner();
    }
}

void AdsMgr::SetBannerPosition(engine::BannerPosition position) {
    // Kept even when no banner is up, since PlaceBanner applies it at the next showing.
    m_BannerPos = position;
    if (m_bBannerShow && m_bBannerInit) {
        Ads().SetBannerPosition(position);
    }
}
