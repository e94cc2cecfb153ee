/*
 * Defines the rule of each stored profile key and repairs stored values that break their rule.
 * Check walks the table, skips keys the store lacks, and sends numbers to CheckNumber and
 * everything else to CheckText. Both write the repaired value back or delete the key, print one
 * message, and return true so that Check can count it. The table is built once, on first use, and
 * the lookups share it.
 */
#include "profile/ProfileKeys.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/storage/PrefStore.h"

namespace {

using KeyRule = ProfileKeys::KeyRule;
using Type = ProfileKeys::Type;

std::vector<KeyRule> MakeTable() {
    constexpr double kIntMax = 2147483647.0;
    // The columns after the type are min, max, default, removeWhenBad and fieldTied. Text, date
    // and Base64 rows leave the range at zero because CheckText never looks at it.
    std::vector<KeyRule> t = {
        {"id", Type::Text},
        {"uidx", Type::ServerId, 0, 0, 0, true},
        {"l", Type::Int, 1, ProfileKeys::kMaxLevel, 1, false, true},
        {"e", Type::Float, 0, ProfileKeys::kMaxExp, 0, false, true},
        {"j", Type::Float, 0, 1, 0, false, true},
        {"c", Type::Int, 0, ProfileKeys::kMaxCurrency, 0, false, true},
        {"g", Type::Int, 0, ProfileKeys::kMaxCurrency, 0, false, true},
        {"p", Type::Int, 0, ProfileKeys::kMaxCurrency, 0},
        {"st", Type::Int, 0, kIntMax, 0},
        {"et", Type::Date},
        {"dc", Type::Date},
        {"opt1", Type::Int, 0, 1, 1},
        {"opt2", Type::Int, 0, 1, 1},
        {"opt3", Type::Int, 0, 1, 1, true},
        {"combo", Type::Int, 0, ProfileKeys::kMaxCount, 0},
        // eNATIONCODE: eleven languages.
        {"lang", Type::Int, 0, 10, 0, true},
        {"tutorial", Type::Int, 0, 1, 1, true},
        {"weiv", Type::Int, 0, 1, 0},
        {"ct", Type::Base64, 0, 0, 0, true},
    };
    // KeyRule holds a bare character pointer, so the generated names need storage that outlives
    // the table. The list is static and is not changed once built; a local list would leave every
    // per-index key dangling.
    static const std::vector<std::string> perIndex = [] {
        std::vector<std::string> names;
        for (int n = 1; n <= 7; ++n) {
            names.push_back("Achieve" + std::to_string(n));
        }
        for (int n = 0; n < 10; ++n) {
            names.push_back("m" + std::to_string(n));
            names.push_back("b" + std::to_string(n));
        }
        for (int n = 0; n < 8; ++n) {
            names.push_back("i" + std::to_string(n));
        }
        return names;
    }();
    for (const std::string& name : perIndex) {
        // The achievement flags hold 0 or 1 and are not tied to the field; the m, b and i counters
        // are.
        if (name.starts_with("Achieve")) {
            t.push_back({name.c_str(), Type::Int, 0, 1, 0});
        } else {
            t.push_back({name.c_str(), Type::Int, 0, ProfileKeys::kMaxCount, 0, false, true});
        }
    }
    return t;
}

// Makes a stored value fit for one line of the log, whatever its type.
std::string Shown(const engine::PrefValue& v) {
    if (const int* i = std::get_if<int>(&v)) {
        return std::to_string(*i);
    }
    if (const float* f = std::get_if<float>(&v)) {
        char text[48];
        std::snprintf(text, sizeof text, "%.9g", static_cast<double>(*f));
        return text;
    }
    std::string s = std::get<std::string>(v);
    // Long texts such as a Base64 snapshot are cut to 40 characters, and control characters become
    // '?' below so that a damaged text can't break the message line.
    if (s.size() > 40) {
        s = s.substr(0, 40) + "...";
    }
    for (char& c : s) {
        if (static_cast<unsigned char>(c) < 0x20) {
            c = '?';
        }
    }
    return "'" + s + "'";
}

// A text that is one number and nothing else (spaces around it allowed).
std::optional<double> CleanNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    // strtod, not from_chars: the browser build's C++ library has no floating from_chars. What
    // strtod takes beyond from_chars (a '+', hexadecimal) is refused here.
    const std::string digits(text);
    if (digits.empty() || digits[0] == '+' || digits.find_first_of("xX") != std::string::npos) {
        return std::nullopt;
    }
    char* stop = nullptr;
    // strtod sets errno on a range error but never clears it, so an old ERANGE would otherwise
    // refuse a good number.
    errno = 0;
    const double value = std::strtod(digits.c_str(), &stop);
    // The whole text must be consumed: "12abc" stops at the 'a' and is refused. "nan" and "inf" do
    // pass here and are caught by the isfinite test in CheckNumber.
    if (stop != digits.c_str() + digits.size() || errno == ERANGE) {
        return std::nullopt;
    }
    return value;
}

void Say(const char* key, const std::string& stored, const std::string& what) {
    std::fprintf(stderr, "profile: stored \"%s\" = %s %s\n", key, stored.c_str(), what.c_str());
}

std::string Number(double v, bool integer) {
    char text[48];
    std::snprintf(text, sizeof text, integer ? "%.0f" : "%.9g", v);
    return text;
}

// A number key: true when the store was changed.
bool CheckNumber(engine::PrefStore& store, const KeyRule& rule, const engine::PrefValue& stored) {
    const bool integer = rule.type == Type::Int;
    std::optional<double> value;
    bool typeNote = false;
    // The value is widened to double, which holds every int and float exactly. typeNote records
    // that the number was usable but stored as another type, so it is rewritten even when its
    // value needs no change.
    if (const int* i = std::get_if<int>(&stored)) {
        value = *i;
        typeNote = !integer;
    } else if (const float* f = std::get_if<float>(&stored)) {
        value = *f;
        typeNote = integer;
    } else {
        value = CleanNumber(std::get<std::string>(stored));
        typeNote = value.has_value();
    }
    const std::string shown = Shown(stored);
    auto write = [&](double v) {
        if (integer) {
            store.SetInt(rule.key, static_cast<int>(v));
        } else {
            store.SetFloat(rule.key, static_cast<float>(v));
        }
    };
    // This must come before the truncation and clamping, since NaN passes through std::clamp
    // unchanged and converting it to int is undefined.
    if (!value || !std::isfinite(*value)) {
        if (rule.removeWhenBad) {
            store.DeleteKey(rule.key);
            Say(rule.key, shown, "cannot be used; removed (as if never stored)");
        } else {
            write(rule.def);
            Say(rule.key, shown, "cannot be used; using " + Number(rule.def, integer));
        }
        return true;
    }
    // Fractions are cut toward zero before the range is applied. A stored 3.7 under "m0" becomes
    // 3, and -5 becomes 0; both then differ from *value and count as changed.
    double used = integer ? std::trunc(*value) : *value;
    used = std::clamp(used, rule.min, rule.max);
    if (!integer && static_cast<float>(used) != static_cast<float>(*value)) {
        // A float just past the end rounds back outside it; the end itself stands.
        used = static_cast<double>(static_cast<float>(used));
    }
    const bool changed = used != *value;
    if (changed && rule.removeWhenBad) {
        // Another value would claim a choice that was never made (a language, say).
        store.DeleteKey(rule.key);
        Say(rule.key, shown,
            "is outside " + Number(rule.min, integer) + " to " + Number(rule.max, integer) +
                "; removed (as if never stored)");
        return true;
    }
    if (changed) {
        Say(rule.key, shown,
            "is outside " + Number(rule.min, integer) + " to " + Number(rule.max, integer) +
                (integer && *value != std::trunc(*value) ? " or not whole" : "") + "; using " +
                Number(used, integer));
    } else if (typeNote) {
        Say(rule.key, shown,
            "is not stored as " + std::string(integer ? "an int" : "a float") + "; taken as " +
                Number(used, integer));
    }
    // Writing the value back in its proper type means the next start finds nothing to correct.
    if (changed || typeNote) {
        write(used);
        return true;
    }
    return false;
}

// Text already stored as text is left alone without looking at its content. The work here is only
// for values stored as a number.
bool CheckText(engine::PrefStore& store, const KeyRule& rule, const engine::PrefValue& stored) {
    const std::string* text = std::get_if<std::string>(&stored);
    const std::string shown = Shown(stored);
    switch (rule.type) {
        case Type::ServerId:
        case Type::Date:
            // Texts that do not read are reported by the profile's load, which knows what
            // follows from them (no regeneration, a new server id).
            if (text) {
                return false;
            }
            // An int holds the id's digits exactly, so it can be turned into text. A float keeps
            // only about seven significant digits and could name a different number, so it is
            // removed, as is any number stored as a date.
            if (const int* i = std::get_if<int>(&stored); i && rule.type == Type::ServerId) {
                store.SetString(rule.key, std::to_string(*i));
                Say(rule.key, shown,
                    "is not stored as text; taken as '" + std::to_string(*i) + "'");
            } else {
                store.DeleteKey(rule.key);
                Say(rule.key, shown, "is not text; removed (as if never stored)");
            }
            return true;
        case Type::Base64:
        case Type::Text:
            if (text) {
                return false;
            }
            // Of the keys that reach this case, "ct" is removed because a number is no snapshot,
            // while "id" keeps its number as text.
            if (rule.removeWhenBad) {
                store.DeleteKey(rule.key);
                Say(rule.key, shown, "is not text; removed");
            } else {
                const std::string as = std::holds_alternative<int>(stored)
                                           ? std::to_string(std::get<int>(stored))
                                           : Number(std::get<float>(stored), false);
                store.SetString(rule.key, as);
                Say(rule.key, shown, "is not stored as text; taken as '" + as + "'");
            }
            return true;
        default:
            return false;
    }
}

}  // namespace

// The local static is built on the first call and never changes, so the span, and the pointers
// Find returns into it, stay valid for the rest of the run.
std::span<const ProfileKeys::KeyRule> ProfileKeys::Table() {
    static const std::vector<KeyRule> table = MakeTable();
    return table;
}

const ProfileKeys::KeyRule* ProfileKeys::Find(std::string_view key) {
    for (const KeyRule& rule : Table()) {
        if (key == rule.key) {
            return &rule;
        }
    }
    return nullptr;
}

// Answers from the shape of the key without searching the table, so the tests here must match the
// fieldTied flags in MakeTable. When a tied key is added there, it has to be added here too.
bool ProfileKeys::IsFieldTied(std::string_view key) {
    if (key.size() == 1) {
        return key == "l" || key == "e" || key == "j" || key == "c" || key == "g";
    }
    if (key.size() == 2 && (key[0] == 'm' || key[0] == 'b' || key[0] == 'i') && key[1] >= '0' &&
        key[1] <= '9') {
        // The item keys end at "i7", while the m and b keys run to 9.
        return key[0] != 'i' || key[1] <= '7';
    }
    return false;
}

int ProfileKeys::Check(engine::PrefStore& store) {
    int corrections = 0;
    for (const KeyRule& rule : Table()) {
        const auto stored = store.GetValue(rule.key);
        // A missing key stays missing; no default is stored for it, since absence has a meaning
        // for some keys.
        if (!stored) {
            continue;
        }
        const bool number = rule.type == Type::Int || rule.type == Type::Float;
        corrections +=
            (number ? CheckNumber(store, rule, *stored) : CheckText(store, rule, *stored)) ? 1 : 0;
    }
    return corrections;
}

// b is first brought into the int range, so the 64-bit sum can't overflow even for extreme
// operands. With hi at 1000000000, adding 50 to 999999990 gives 1000000000. lo must not be greater
// than hi, as std::clamp requires.
int ProfileKeys::AddClamped(int a, int64_t b, int lo, int hi) {
    const int64_t sum = int64_t{a} + std::clamp<int64_t>(b, INT32_MIN, INT32_MAX);
    return static_cast<int>(std::clamp<int64_t>(sum, lo, hi));
}
