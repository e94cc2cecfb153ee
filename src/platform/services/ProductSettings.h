#pragma once
// The product's account settings for the platform services: the advertising game id, the
// game-service achievement and leaderboard ids, the game server's base address and the store
// page. Built-in defaults, overridden field by field by the content file `settings.json`
// (the assets root, see Resources):
//   { "adGameId": "", "adTestMode": false,
//     "achievements": { "Achieve1Id": "...", ... "Achieve7Id": "..." },
//     "leaderboardId": "...", "serverBaseUrl": "", "storePageUrl": "" }
// A missing file means the defaults. A file that is not JSON, or a field of the wrong type, is
// reported on stderr by name (values are never printed: ids may be account secrets) and that
// part keeps its default. Main thread only.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct ProductSettings {
    // Empty: the advertising service is not started.
    std::string adGameId;
    bool adTestMode = false;
    // Achievement name ("Achieve1Id" ... "Achieve7Id") -> the service's id.
    std::map<std::string, std::string, std::less<>> achievementIds;
    std::string leaderboardId;
    // Empty: no server, no request. https://host[:port], or http:// to this machine only;
    // anything else is reported and left empty. No trailing slash.
    std::string serverBaseUrl;
    std::string storePageUrl;

    // The service id for an achievement name; empty when unknown.
    std::string AchievementId(std::string_view name) const;

    static ProductSettings Defaults();
    // Defaults overridden by the JSON text; `source` names it in messages.
    static ProductSettings Parse(std::string_view jsonText, std::string_view source);

    // Loaded from the content file on first use; the reference stays valid until Install.
    static const ProductSettings& Get();
    // Tests and tools: replaces the settings; nullopt loads the content file again on next Get.
    static void Install(std::optional<ProductSettings> settings);
};

}  // namespace engine
