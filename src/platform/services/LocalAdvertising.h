#pragma once
// The advertising layer of a build without an advertising account: nothing is drawn, and
// every show is recorded so tests and headless runs can see what would have been shown.
// A placement (any name; the service learns it when first asked about) becomes ready ReadyDelay()
// seconds of real time after Initialize and again that long after each of its shows ends; a show
// reports start and finish (with the result set by SetNextResult, "finished" by default) in the
// next frame. Same contract as Advertising; main thread only.
#include <cstdint>
#include <vector>

#include "platform/services/Advertising.h"
#include "platform/services/DeferredCalls.h"

namespace engine {

class LocalAdvertising : public Advertising {
public:
    struct ShowRecord {
        std::string placementId;
        int64_t frame = 0;
    };
    struct BannerState {
        std::string placementId;  // empty until first shown
        bool visible = false;
        BannerPosition position = BannerPosition::BottomCenter;
    };

    void SetListener(AdvertisingListener* listener) override { m_Listener = listener; }
    AdvertisingListener* Listener() const override { return m_Listener; }
    void Initialize(std::string_view gameId, bool testMode) override;
    bool IsInitialized() const override { return m_Initialized; }
    void SetMetaData(const AdMetaData& record) override { m_MetaData.push_back(record); }

    bool IsReady(std::string_view placementId) const override;
    void Show(std::string_view placementId) override;
    void ShowBanner(std::string_view placementId) override;
    void HideBanner() override { m_Banner.visible = false; }
    void SetBannerPosition(BannerPosition position) override { m_Banner.position = position; }

    void Pump() override;
    void DropPending() override { m_Calls.Clear(); }

    const std::vector<ShowRecord>& Shown() const { return m_Shown; }
    const BannerState& Banner() const { return m_Banner; }
    const std::vector<AdMetaData>& MetaData() const { return m_MetaData; }
    bool TestMode() const { return m_TestMode; }
    int InitializeCount() const { return m_InitializeCount; }
    void SetNextResult(ShowResult result) { m_NextResult = result; }
    double ReadyDelay() const { return m_ReadyDelay; }
    void SetReadyDelay(double seconds) { m_ReadyDelay = seconds; }

private:
    struct Placement {
        double readyAt = 0.0;  // real time
        bool showing = false;
        bool announced = false;
    };
    Placement& PlacementFor(std::string_view placementId) const;
    void ReportError(std::string message);

    AdvertisingListener* m_Listener = nullptr;
    DeferredCalls m_Calls;
    mutable std::map<std::string, Placement, std::less<>> m_Placements;
    std::vector<ShowRecord> m_Shown;
    std::vector<AdMetaData> m_MetaData;
    BannerState m_Banner;
    ShowResult m_NextResult = ShowResult::Finished;
    double m_ReadyDelay = 0.5;
    double m_InitTime = 0.0;
    bool m_Initialized = false;
    bool m_TestMode = false;
    int m_InitializeCount = 0;
};

}  // namespace engine
