// Whole runs of the game binary on one data folder: what a run leaves is where the next one
// starts, field and profile alike.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>

#include "platform/storage/Base64.h"
#include "platform/storage/PrefStore.h"
#include "platform/storage/StorageTestSupport.h"
#include "profile/FieldSnapshotFormat.h"
#include "profile/GameProcess.h"

namespace {

using nlohmann::json;

// Every object of a kind in `a` has one in `b` that equals it but for a position within tol.
void ExpectSameObjects(const json& a, const json& b, const char* kind, double tol) {
    // The trace adds the kind to each failure below. A failed ASSERT only leaves this helper, so
    // the caller goes on to its next comparison.
    SCOPED_TRACE(kind);
    ASSERT_TRUE(a.is_array() && b.is_array());
    // Equal sizes together with the one-to-one matching below mean that b holds nothing extra
    // either, so one pass over a is enough.
    ASSERT_EQ(a.size(), b.size());
    // An object of b can be matched once only: two identical coins in a need two of them in b.
    std::vector<bool> used(b.size(), false);
    for (const json& x : a) {
        json xs = x;
        // The position is compared apart, with a tolerance. What is left must be equal exactly,
        // keys included.
        xs.erase("position");
        // b.size() stands for "not found yet"; it also lets the inner loop end at the first match.
        size_t found = b.size();
        for (size_t j = 0; j < b.size() && found == b.size(); ++j) {
            json ys = b[j];
            ys.erase("position");
            if (used[j] || xs != ys) {
                continue;
            }
            // The largest difference along one axis, not the distance: with a tol of 1e-4, an
            // offset of 0.00009 on all three axes still matches.
            double d = 0.0;
            for (size_t k = 0; k < 3; ++k) {
                d = std::max(d, std::abs(x["position"][k].get<double>() -
                                         b[j]["position"][k].get<double>()));
            }
            if (d <= tol) {
                found = j;
            }
        }
        ASSERT_LT(found, b.size()) << "no match for " << x.dump();
        used[found] = true;
    }
}

// Reads a little-endian float whatever the host's byte order: bytes 00 00 80 3F build 0x3F800000,
// which is 1.0. Nothing checks the range, so at + 4 must not exceed bytes.size().
float FloatAt(const std::vector<uint8_t>& bytes, size_t at) {
    uint32_t v = 0;
    for (size_t i = 4; i-- > 0;) {
        v = v << 8 | bytes[at + i];
    }
    return std::bit_cast<float>(v);
}

// What a data folder holds, in the dump's form: the field snapshot read from "ct" and the
// profile's stored keys.
struct Saved {
    // The arrays exist from the start because ExpectSameObjects demands arrays, even for a kind
    // that has no records.
    json field = {{"coins", json::array()}, {"figures", json::array()}, {"items", json::array()}};
    json profile;
};

// Uses EXPECT throughout, as ASSERT cannot return from a function with a result. After a failure
// it goes on with whatever could be read.
Saved ReadSaved(const std::string& folder) {
    using Format = FieldSnapshotFormat;
    Saved saved;
    const auto store = engine::PrefStore::OpenInFolder(folder);
    const auto bytes = engine::Base64::Decode(store->GetString("ct"));
    EXPECT_TRUE(bytes.has_value()) << "no readable \"ct\"";
    std::string why;
    // Scan runs only on decoded bytes; without them the layout is empty too and the field keeps
    // its empty arrays.
    const auto layout = bytes ? Format::Scan(*bytes, why) : std::nullopt;
    EXPECT_TRUE(layout.has_value()) << why;
    if (layout) {
        EXPECT_EQ(layout->dropped, 0u);
        // The order must follow the format's numbering of kinds, since one index picks the name,
        // the records and the pose offset.
        const char* kinds[] = {"coins", "figures", "items"};
        for (size_t kind = 0; kind < Format::KindCount; ++kind) {
            for (size_t at : layout->records[kind]) {
                // A record is given by the offset of its first byte; the position is three floats
                // in a row, four bytes each, from the pose offset on.
                const size_t pose = at + Format::kPoseOffset[kind];
                json record = {{"position",
                                {FloatAt(*bytes, pose), FloatAt(*bytes, pose + 4),
                                 FloatAt(*bytes, pose + 8)}}};
                // Key names have to be those of the dump, or no object would compare equal. The
                // same goes for "boss", which only figures carry.
                record[kind == Format::Coin ? "type" : "index"] = (*bytes)[at];
                if (kind == Format::Figure) {
                    record["boss"] = (*bytes)[at + 1] != 0;
                }
                saved.field[kinds[kind]].push_back(record);
            }
        }
    }
    auto counts = [&](char prefix, int n) {
        json list = json::array();
        for (int i = 0; i < n; ++i) {
            list.push_back(store->GetInt(prefix + std::to_string(i)));
        }
        return list;
    };
    // GetFloat makes "exp" and "jackpot" floating-point in the json, which is how the test later
    // picks them out for a comparison as floats.
    saved.profile = {{"level", store->GetInt("l")},     {"exp", store->GetFloat("e")},
                     {"coins", store->GetInt("c")},     {"crystals", store->GetInt("g")},
                     {"jackpot", store->GetFloat("j")}, {"items", counts('i', 8)},
                     {"figures", counts('m', 10)},      {"boss_figures", counts('b', 10)}};
    return saved;
}

TEST(SavedRuns, TheNextRunStartsWithTheFieldAndTheProfileTheLastOneSaved) {
    storage_test::TempDir dir;
    const std::string data = (dir / "data").string();
    const auto first = dir / "first.json";
    const auto second = dir / "second.json";
    ASSERT_TRUE(GameProcess::Run(
        {"--headless", "--scene", "SceneGame", "--autoplay", "--seed", "7", "--seconds", "120",
         "--frame-step", "0.16", "--data-dir", data, "--dump-state", first.string()},
        dir / "first.log"))
        << storage_test::ReadFile(dir / "first.log");
    // Read between the two runs, so nothing the second one writes can pass for what the first one
    // left.
    const Saved saved = ReadSaved(data);
    // No autoplay and almost no time: the second dump shows the state the run started from, not
    // the result of more play.
    ASSERT_TRUE(GameProcess::Run({"--headless", "--scene", "SceneGame", "--seconds", "0.001",
                                  "--data-dir", data, "--dump-state", second.string()},
                                 dir / "second.log"))
        << storage_test::ReadFile(dir / "second.log");

    const json a = ReadDump(first);
    const json b = ReadDump(second);
    ASSERT_TRUE(a.is_object() && b.is_object());
    const json& fa = a["field"];
    const json& fb = b["field"];
    // Two minutes of play leave more than the sixteen coins of a new table.
    EXPECT_GT(fa["coins"].size(), 16u);
    for (const char* kind : {"coins", "figures", "items"}) {
        ExpectSameObjects(fa[kind], fb[kind], kind, 1e-4);
        // and the one the first run stored is the one the second starts on
        ExpectSameObjects(saved.field[kind], fb[kind], kind, 1e-4);
    }
    for (const auto& [key, value] : saved.profile.items()) {
        if (value.is_number_float()) {  // the dump prints a float to nine digits
            // Narrowing both sides removes the rounding of the text: 0.1f widens to
            // 0.10000000149..., the dump would give 0.100000001, and both turn back into the same
            // float.
            EXPECT_EQ(b["profile"][key].get<float>(), value.get<float>()) << key;
        } else {
            EXPECT_EQ(b["profile"][key], value) << key;
        }
    }
    EXPECT_EQ(fa["profile"], fb["profile"]);
    // Keys are listed one by one because the profiles are not equal as a whole: play_count has to
    // differ by one.
    for (const char* key : {"level", "exp", "coins", "crystals", "jackpot", "items", "figures",
                            "boss_figures", "music", "sound", "high_quality"}) {
        EXPECT_EQ(a["profile"][key], b["profile"][key]) << key;
    }
    EXPECT_EQ(b["profile"]["play_count"], a["profile"]["play_count"].get<int>() + 1);
    EXPECT_EQ(b["profile"]["regenerated_offline"], 0);
}

}  // namespace
