#pragma once
// The advertising service: placements (interstitial video, rewarded video, banner) that become
// ready some time after initialisation, shows, and a banner that can be shown, hidden and
// placed.
//
// What callers may rely on:
// - Listener calls run on the main thread from the engine's services pump, in a later frame
//   than the request that caused them, never inside a call.
// - The listener is not owned. An object that registers itself must call SetListener(nullptr)
//   (or register another) before it goes away; the service never calls a listener that was
//   replaced.
// - Before Initialize nothing is ready and shows are refused with an error report.
// - Get() gives the installed service, or a local one (LocalAdvertising) when none is.
// Threading: main thread only.
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

enum class BannerPosition {
    TopLeft,
    TopCenter,
    TopRight,
    BottomLeft,
    BottomCenter,
    BottomRight,
    Center,
};

enum class ShowResult {
    Failed,
    Skipped,
    Finished,  // watched to the end
};

// A named record of key/value entries sent to the service (consent flags).
struct AdMetaData {
    std::string name;
    std::map<std::string, std::string> entries;
};

class AdvertisingListener {
public:
    virtual ~AdvertisingListener() = default;
    virtual void OnAdsReady(const std::string& /*placementId*/) {}
    virtual void OnAdsError(const std::string& /*message*/) {}
    virtual void OnAdsStart(const std::string& /*placementId*/) {}
    virtual void OnAdsFinish(const std::string& placementId, ShowResult result) = 0;
};

class Advertising {
public:
    virtual ~Advertising() = default;

    static Advertising& Get();
    // Replaces the service (nullptr: back to a fresh local one); pending listener calls of
    // the old one are dropped.
    static void Install(std::unique_ptr<Advertising> service);

    virtual void SetListener(AdvertisingListener* listener) = 0;
    virtual AdvertisingListener* Listener() const = 0;
    virtual void Initialize(std::string_view gameId, bool testMode) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void SetMetaData(const AdMetaData& record) = 0;

    virtual bool IsReady(std::string_view placementId) const = 0;
    virtual void Show(std::string_view placementId) = 0;
    virtual void ShowBanner(std::string_view placementId) = 0;
    // Hides the banner without destroying it.
    virtual void HideBanner() = 0;
    virtual void SetBannerPosition(BannerPosition position) = 0;

    // Engine side: advances readiness and runs the listener calls that are due; drops them.
    virtual void Pump() = 0;
    virtual void DropPending() = 0;
};

}  // namespace engine
