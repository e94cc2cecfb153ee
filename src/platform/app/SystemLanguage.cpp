/*
 * Turns the POSIX locale environment into one SystemLanguage value. GetSystemLanguage first looks
 * at the override and otherwise hands the first non-empty variable to ParseLocale, which cuts the
 * string down to its language code and looks it up in a table. Chinese alone needs a second pass
 * over the remaining subtags to tell the two scripts apart. The override is the only state kept
 * between calls, and each call reads the environment afresh.
 */
#include "platform/app/SystemLanguage.h"

#include <array>
#include <cstdlib>
#include <string>
#include <utility>

namespace engine {
namespace {

// An empty optional means no override. That keeps it distinct from an override set to Unknown,
// which GetSystemLanguage returns without reading the environment.
std::optional<SystemLanguage>& Override() {
    static std::optional<SystemLanguage> language;
    return language;
}

// Folds ASCII letters only, by plain comparison, so the result does not depend on the C locale and
// bytes above 127 pass through unchanged.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

bool IsAsciiLetters(std::string_view text) {
    for (char c : text) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
            return false;
        }
    }
    return true;
}

// Keys must be lowercase, because ParseLocale lowers the code before it compares. Several keys may
// map to one language.
constexpr std::array<std::pair<std::string_view, SystemLanguage>, 18> kLanguageCodes{{
    {"en", SystemLanguage::English},
    {"ko", SystemLanguage::Korean},
    {"ja", SystemLanguage::Japanese},
    {"zh", SystemLanguage::Chinese},
    {"ru", SystemLanguage::Russian},
    {"es", SystemLanguage::Spanish},
    {"fr", SystemLanguage::French},
    {"tr", SystemLanguage::Turkish},
    {"de", SystemLanguage::German},
    {"id", SystemLanguage::Indonesian},
    {"in", SystemLanguage::Indonesian},  // the withdrawn code some systems still report
    {"it", SystemLanguage::Italian},
    {"pt", SystemLanguage::Portuguese},
    {"nl", SystemLanguage::Dutch},
    {"pl", SystemLanguage::Polish},
    {"ar", SystemLanguage::Arabic},
    {"th", SystemLanguage::Thai},
    {"vi", SystemLanguage::Vietnamese},
}};

// Subtags after the language, e.g. "Hant" and "TW" of "zh_Hant_TW" or "zh-Hant-TW".
SystemLanguage ResolveChinese(std::string_view subtags) {
    // A region only sets a provisional answer, since a script may still follow it. With several
    // regions the last one wins.
    SystemLanguage byRegion = SystemLanguage::Chinese;
    while (!subtags.empty()) {
        const size_t end = subtags.find_first_of("_-");
        const std::string tag = Lower(subtags.substr(0, end));
        // The npos check ends the loop: npos + 1 wraps to 0, so substr would return the same last
        // tag again and again.
        subtags = end == std::string_view::npos ? std::string_view{} : subtags.substr(end + 1);
        // A script is the stronger statement: zh_Hant_CN is still traditional.
        if (tag == "hant") {
            return SystemLanguage::ChineseTraditional;
        }
        if (tag == "hans") {
            return SystemLanguage::ChineseSimplified;
        }
        if (tag == "tw" || tag == "hk" || tag == "mo") {
            byRegion = SystemLanguage::ChineseTraditional;
        } else if (tag == "cn" || tag == "sg") {
            byRegion = SystemLanguage::ChineseSimplified;
        }
    }
    return byRegion;
}

}  // namespace

// Example: "pt_BR.UTF-8" loses its codeset and becomes "pt_BR", the split at index 2 gives "pt",
// and the table gives Portuguese. The region is ignored for every language but Chinese.
SystemLanguage ParseLocale(std::string_view locale) {
    // Codeset and modifier say nothing about the language.
    const std::string_view name = locale.substr(0, locale.find_first_of(".@"));
    const std::string lowered = Lower(name);
    // Must come before the length check below, which would reject both the one-letter "c" and the
    // five-letter "posix" as Unknown.
    if (lowered == "c" || lowered == "posix") {
        return SystemLanguage::English;
    }
    const size_t split = name.find_first_of("_-");
    const std::string_view language = name.substr(0, split);
    // Three-letter codes are well formed too, but the table holds only two-letter ones, so "fil"
    // passes here and ends as Unknown after the loop.
    if (language.size() < 2 || language.size() > 3 || !IsAsciiLetters(language)) {
        return SystemLanguage::Unknown;
    }
    const std::string code = Lower(language);
    for (const auto& [key, value] : kLanguageCodes) {
        if (key == code) {
            if (value != SystemLanguage::Chinese) {
                return value;
            }
            return ResolveChinese(split == std::string_view::npos ? std::string_view{}
                                                                  : name.substr(split + 1));
        }
    }
    return SystemLanguage::Unknown;
}

SystemLanguage GetSystemLanguage() {
    if (Override()) {
        return *Override();
    }
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // The first non-empty variable decides, even when it parses to Unknown: with LC_ALL=xx_YY
        // and LANG=ko_KR the answer is Unknown, not Korean.
        if (value != nullptr && value[0] != '\0') {
            return ParseLocale(value);
        }
    }
    return SystemLanguage::Unknown;
}

void SetSystemLanguageOverride(std::optional<SystemLanguage> language) {
    Override() = language;
}

std::string_view SystemLanguageName(SystemLanguage language) {
    // There is no default case, so compilers that check enum switches can point out a new
    // enumerator without a name. The return after the switch covers values outside the enum.
    switch (language) {
        case SystemLanguage::Unknown:
            return "Unknown";
        case SystemLanguage::English:
            return "English";
        case SystemLanguage::Korean:
            return "Korean";
        case SystemLanguage::Japanese:
            return "Japanese";
        case SystemLanguage::Chinese:
            return "Chinese";
        case SystemLanguage::ChineseSimplified:
            return "ChineseSimplified";
        case SystemLanguage::ChineseTraditional:
            return "ChineseTraditional";
        case SystemLanguage::Russian:
            return "Russian";
        case SystemLanguage::Spanish:
            return "Spanish";
        case SystemLanguage::French:
            return "French";
        case SystemLanguage::Turkish:
            return "Turkish";
        case SystemLanguage::German:
            return "German";
        case SystemLanguage::Indonesian:
            return "Indonesian";
        case SystemLanguage::Italian:
            return "Italian";
        case SystemLanguage::Portuguese:
            return "Portuguese";
        case SystemLanguage::Dutch:
            return "Dutch";
        case SystemLanguage::Polish:
            return "Polish";
        case SystemLanguage::Arabic:
            return "Arabic";
        case SystemLanguage::Thai:
            return "Thai";
        case SystemLanguage::Vietnamese:
            return "Vietnamese";
    }
    return "Unknown";
}

}  // namespace engine
