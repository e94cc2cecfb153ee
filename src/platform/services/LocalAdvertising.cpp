/*
 * Keeps a state record for each placement and plays a show in two steps: Show checks readiness,
 * marks the placement busy and queues the rest; Pump later runs the queue, which tells the
 * listener and restarts the wait. Nothing advances without Pump, and the listener is called only
 * from there.
 */
#include "platform/services/LocalAdvertising.h"

#include "platform/time/Time.h"

namespace engine {

void LocalAdvertising::Initialize(std::string_view /*gameId*/, bool testMode) {
    ++m_InitializeCount;
    if (m_Initialized) {
        return;
    }
    m_Initialized = true;
    m_TestMode = testMode;
    m_InitTime = Time::RealTimeSinceStartup();
    for (auto& [id, placement] : m_Placements) {
        placement.readyAt = m_InitTime + m_ReadyDelay;
    }
}

// Creates the record on first use, which the const IsReady can do because the map is mutable. The
// wait counts from Initialize, not from the first question: started at 10.0 with a delay of 0.5, a
// placement first asked about at 12.0 is ready at once.
LocalAdvertising::Placement& LocalAdvertising::PlacementFor(std::string_view placementId) const {
    auto it = m_Placements.find(placementId);
    if (it == m_Placements.end()) {
        it = m_Placements.emplace(std::string(placementId), Placement{m_InitTime + m_ReadyDelay})
                 .first;
    }
    return it->second;
}

bool LocalAdvertising::IsReady(std::string_view placementId) const {
    if (!m_Initialized) {
        return false;
    }
    const Placement& p = PlacementFor(placementId);
    return !p.showing && Time::RealTimeSinceStartup() >= p.readyAt;
}

void LocalAdvertising::Show(std::string_view placementId) {
    if (!IsReady(placementId)) {
        ReportError("placement '" + std::string(placementId) + "' is not ready");
        return;
    }
    PlacementFor(placementId).showing = true;
    m_Shown.push_back({std::string(placementId), Time::FrameCount()});
    // Fixed now, so a later SetNextResult cannot change a show already queued.
    const ShowResult result = m_NextResult;
    m_Calls.Post([this, id = std::string(placementId), result] {
        if (m_Listener) {
            m_Listener->OnAdsStart(id);
        }
        // The record is reset before OnAdsFinish, so a listener that asks IsReady there sees the
        // new wait, not a running show.
        Placement& p = PlacementFor(id);
        p.showing = false;
        p.announced = false;
        p.readyAt = Time::RealTimeSinceStartup() + m_ReadyDelay;
        if (m_Listener) {
            m_Listener->OnAdsFinish(id, result);
        }
    });
}

void LocalAdvertising::ShowBanner(std::string_view placementId) {
    if (!IsReady(placementId)) {
        ReportError("banner '" + std::string(placementId) + "' is not ready");
        return;
    }
    m_Banner.placementId = std::string(placementId);
    m_Banner.visible = true;
}

void LocalAdvertising::Pump() {
    // Runs before the scan, so a show that ends here with a delay of 0 is announced as ready in
    // the same call.
    m_Calls.RunDue();
    if (!m_Initialized) {
        return;
    }
    for (auto& [id, placement] : m_Placements) {
        if (!placement.announced && IsReady(id)) {
            placement.announced = true;
            if (m_Listener) {
                m_Listener->OnAdsReady(id);
            }
        }
    }
}

void LocalAdvertising::ReportError(std::string message) {
    m_Calls.Post([this, message = std::move(message)] {
        if (m_Listener) {
            m_Listener->OnAdsError(message);
        }
    });
}

}  // namespace engine
