/*
 * Holds one shared settings object that Get fills on first use, from the content file through
 * Parse or from Defaults when there is no file. Parse starts from the defaults and replaces only
 * what it can read, so it returns a usable object for any input and reports problems on stderr
 * instead of failing. Install swaps the shared object or empties it, which makes the next Get load
 * again.
 */
#include "platform/services/ProductSettings.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/services/ServerAddress.h"
#include "platform/storage/Resources.h"

namespace engine {
namespace {

constexpr const char* kFileName = "settings.json";

// An empty optional means "not loaded yet". The local static is built on first call, so it is
// ready even for code that runs during static initialization.
std::optional<ProductSettings>& Current() {
    static std::optional<ProductSettings> settings;
    return settings;
}

// A missing key is silent, a wrong type (null included) is reported, and in both cases out keeps
// the value it came with, which is how the default survives.
void ReadString(const nlohmann::json& doc, const char* key, std::string& out,
                std::string_view source) {
    auto it = doc.find(key);
    if (it == doc.end()) {
        return;
    }
    if (!it->is_string()) {
        std::fprintf(stderr, "%.*s: '%s' must be a string; using the built-in value\n",
                     static_cast<int>(source.size()), source.data(), key);
        return;
    }
    out = it->get<std::string>();
}

}  // namespace

// The empty result for an unknown name can be passed on: LocalGameService refuses an empty
// achievement id.
std::string ProductSettings::AchievementId(std::string_view name) const {
    auto it = achievementIds.find(name);
    return it == achievementIds.end() ? std::string() : it->second;
}

ProductSettings ProductSettings::Defaults() {
    ProductSettings s;
    // Ids of the local game service; a store build overrides them in settings.json.
    s.achievementIds = {
        {"Achieve1Id", "pusher.first_level_up"}, {"Achieve2Id", "pusher.level_10"},
        {"Achieve3Id", "pusher.combo_50"},       {"Achieve4Id", "pusher.combo_100"},
        {"Achieve5Id", "pusher.first_figure"},   {"Achieve6Id", "pusher.first_boss_figure"},
        {"Achieve7Id", "pusher.all_figures"},
    };
    s.leaderboardId = "pusher.level";
    return s;
}

ProductSettings ProductSettings::Parse(std::string_view jsonText, std::string_view source) {
    ProductSettings s = Defaults();
    const int len = static_cast<int>(source.size());
    // With exceptions turned off, bad text gives a discarded value, tested next. Valid JSON that
    // is not an object, such as [1, 2], is turned away there too.
    nlohmann::json doc = nlohmann::json::parse(jsonText, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        std::fprintf(stderr, "%.*s: not a JSON object; using the built-in settings\n", len,
                     source.data());
        return s;
    }
    ReadString(doc, "adGameId", s.adGameId, source);
    if (auto it = doc.find("adTestMode"); it != doc.end()) {
        if (it->is_boolean()) {
            s.adTestMode = it->get<bool>();
        } else {
            std::fprintf(stderr, "%.*s: 'adTestMode' must be true or false; using false\n", len,
                         source.data());
        }
    }
    if (auto it = doc.find("achievements"); it != doc.end()) {
        if (!it->is_object()) {
            std::fprintf(stderr, "%.*s: 'achievements' must be an object; using the built-in ids\n",
                         len, source.data());
        } else {
            for (auto& [name, value] : it->items()) {
                if (value.is_string()) {
                    // Merges by name: a file that gives only "Achieve2Id" changes that id and
                    // keeps the other six, and a new name is added.
                    s.achievementIds[name] = value.get<std::string>();
                } else {
                    std::fprintf(stderr, "%.*s: achievement '%s' must be a string; ignored\n", len,
                                 source.data(), name.c_str());
                }
            }
        }
    }
    ReadString(doc, "leaderboardId", s.leaderboardId, source);
    ReadString(doc, "serverBaseUrl", s.serverBaseUrl, source);
    // Trimming comes before the check, so the stored address is the one that was checked. A value
    // of only slashes becomes empty and means "no server" without a message.
    s.serverBaseUrl = ServerAddress::Trimmed(s.serverBaseUrl);
    if (!s.serverBaseUrl.empty() && !ServerAddress::IsAllowed(s.serverBaseUrl)) {
        std::fprintf(stderr,
                     "%.*s: 'serverBaseUrl' must be https://, or http:// to this machine; "
                     "the server check-in is off\n",
                     len, source.data());
        s.serverBaseUrl.clear();
    }
    ReadString(doc, "storePageUrl", s.storePageUrl, source);
    return s;
}

const ProductSettings& ProductSettings::Get() {
    auto& current = Current();
    if (!current) {
        const auto text = Resources::LoadBytes(kFileName);
        // The outcome is kept even when the file was missing or malformed, so the file is read,
        // and its problems reported, once until Install empties the settings.
        current = text ? Parse(*text, kFileName) : Defaults();
    }
    return *current;
}

void ProductSettings::Install(std::optional<ProductSettings> settings) {
    Current() = std::move(settings);
}

}  // namespace engine
