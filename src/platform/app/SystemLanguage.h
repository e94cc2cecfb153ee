#pragma once
// The device's system language, as the game's first start needs it. On POSIX systems it comes
// from the locale environment. Main thread only (reads the environment; getenv is not safe
// against a concurrent setenv).
#include <optional>
#include <string_view>

namespace engine {

enum class SystemLanguage {
    Unknown,
    English,
    Korean,
    Japanese,
    // Chinese without a script or region that tells simplified from traditional.
    Chinese,
    ChineseSimplified,
    ChineseTraditional,
    Russian,
    Spanish,
    French,
    Turkish,
    German,
    Indonesian,
    Italian,
    Portuguese,
    Dutch,
    Polish,
    Arabic,
    Thai,
    Vietnamese,
};

// Reads a POSIX locale name, language[_territory][.codeset][@modifier] (case-insensitive, "-"
// accepted for "_", so BCP 47 tags like "zh-Hant-TW" work too). "C" and "POSIX" (with any
// codeset) are English; empty, malformed or unlisted languages are Unknown. Chinese: script
// Hant or region TW/HK/MO is traditional, script Hans or region CN/SG simplified, otherwise
// plain Chinese. Pure; never fails.
SystemLanguage ParseLocale(std::string_view locale);

// The override when one is set; otherwise ParseLocale of the first non-empty of LC_ALL,
// LC_MESSAGES and LANG (POSIX precedence), or Unknown when all are unset or empty.
SystemLanguage GetSystemLanguage();

// Tests and `--lang`-style tools pin the answer of GetSystemLanguage; nullopt reads the
// environment again.
void SetSystemLanguageOverride(std::optional<SystemLanguage> language);

// English name of the enumerator ("ChineseTraditional"), for logs and test output.
std::string_view SystemLanguageName(SystemLanguage language);

}  // namespace engine
