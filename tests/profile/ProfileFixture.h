#pragma once
// A headless engine with everything the profile and the global data touch made fresh for the
// test: an in-memory preference store, local services with the built-in settings, a fixed
// clock, English as the system language and the game's process-wide variables at their
// start values.
#include <memory>

#include "definitions/GameDefine.h"
#include "platform/app/SystemLanguage.h"
#include "platform/render/Renderer.h"
#include "platform/services/Advertising.h"
#include "platform/services/Analytics.h"
#include "platform/services/GameService.h"
#include "platform/services/LocalAdvertising.h"
#include "platform/services/LocalGameService.h"
#include "platform/services/ProductSettings.h"
#include "platform/storage/PrefStore.h"
#include "platform/storage/Resources.h"
#include "platform/time/Clock.h"
#include "support/EngineFixture.h"

class ProfileFixture : public EngineFixture {
protected:
    // 2024-05-01 12:00:00, a Wednesday.
    static engine::DateTime StartTime() { return *engine::DateTime::FromParts(2024, 5, 1, 12); }

    void SetUp() override {
        EngineFixture::SetUp();
        engine::PrefStore::Install(engine::PrefStore::OpenInMemory());
        engine::ProductSettings::Install(engine::ProductSettings::Defaults());
        auto games = std::make_unique<engine::LocalGameService>();
        m_Games = games.get();
        engine::GameService::Install(std::move(games));
        auto ads = std::make_unique<engine::LocalAdvertising>();
        m_Ads = ads.get();
        engine::Advertising::Install(std::move(ads));
        engine::Analytics::Install(nullptr);
        auto clock = std::make_unique<engine::FixedClockSource>(StartTime());
        m_Clock = clock.get();
        engine::Clock::Install(std::move(clock));
        engine::SetSystemLanguageOverride(engine::SystemLanguage::English);
        GameDefine::rtProgramQuality = GameQuality::High;
        GameDefine::NationCode = eNATIONCODE::EN;
    }

    void TearDown() override {
        EngineFixture::TearDown();
        engine::Resources::SetRoot({});
        engine::SetSystemLanguageOverride(std::nullopt);
        engine::Clock::Install(nullptr);
        engine::Advertising::Install(nullptr);
        engine::GameService::Install(nullptr);
        engine::ProductSettings::Install(std::nullopt);
        engine::PrefStore::Install(nullptr);
        GameDefine::rtProgramQuality = GameQuality::High;
        GameDefine::NationCode = eNATIONCODE::EN;
    }

    void SetScreenWidth(int width) {
        GetEngine().SetRenderer(std::make_unique<engine::NullRenderer>(width, 1920));
    }
    // The quality start-up picks for the current screen, as it does before the profile exists.
    static void PickStartupQuality(int width) {
        GameDefine::rtProgramQuality = width <= 480   ? GameQuality::Low
                                       : width <= 720 ? GameQuality::Middle
                                                      : GameQuality::High;
    }

    static engine::PrefStore& Prefs() { return engine::PrefStore::Get(); }
    engine::FixedClockSource& Clock() { return *m_Clock; }
    engine::LocalGameService& Games() { return *m_Games; }
    engine::LocalAdvertising& Ads() { return *m_Ads; }

private:
    engine::FixedClockSource* m_Clock = nullptr;
    engine::LocalGameService* m_Games = nullptr;
    engine::LocalAdvertising* m_Ads = nullptr;
};
