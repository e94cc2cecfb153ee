#pragma once
// The keys the game keeps in the preference store, with the type and the range of values each
// may hold, and the check that every stored value gets before the game reads it.
//
// Check() runs once at start-up, before anything reads the profile. For each key of the table
// that the store holds:
// - a value of the right type inside the range is left alone;
// - a number stored as text (or as the other number type) that reads cleanly is taken, with a
//   note on stderr;
// - a value outside the range is clamped to the nearest end of it, and a value that cannot
//   stand at all (NaN, infinite, unreadable text) gets the key's default; each with one
//   message naming the key, the stored value and the value used.
// Corrected values are written back to the store (they reach the disk with the next commit).
// Main thread only.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {
class PrefStore;
}

class ProfileKeys {
public:
    ProfileKeys() = delete;

    enum class Type { Int, Float, Text, Date, Base64, ServerId };
    struct KeyRule {
        const char* key;
        Type type;
        double min = 0;
        double max = 0;
        double def = 0;
        // The key's absence means something ("uidx", "opt3", "tutorial", "ct"): a value that
        // cannot stand is removed rather than replaced.
        bool removeWhenBad = false;
        // Changes with what lies on the field; see IsFieldTied.
        bool fieldTied = false;
    };

    // Upper ends of the counters. Well above play, far below the int limit, so that sums and
    // formulas on them never overflow.
    static constexpr int kMaxLevel = 100000;
    static constexpr int kMaxCurrency = 1000000000;
    static constexpr int kMaxCount = 1000000;
    static constexpr float kMaxExp = 1.0e7f;
    // A double-chance period never runs longer than this (seconds).
    static constexpr double kMaxDoubleChanceSeconds = 7.0 * 24 * 3600;

    // Every key of the table; per-index keys ("m0" ... "i7") are listed one by one.
    static std::span<const KeyRule> Table();
    // The rule of one key, or nullptr for a key the table does not know.
    static const KeyRule* Find(std::string_view key);
    // The profile keys whose value moves with the field: coins, crystals, items, figures,
    // level, experience and the jackpot gauge. A commit that carries one of them also carries
    // the field snapshot of the same moment.
    static bool IsFieldTied(std::string_view key);

    // Checks every stored value of the table (see above). Returns the number of corrections.
    static int Check(engine::PrefStore& store);

    // a + b kept inside [lo, hi]; no overflow whatever the operands.
    static int AddClamped(int a, int64_t b, int lo, int hi);
};
