#pragma once
// The started game field with helpers around its snapshot: records written by hand (so the
// tests do not lean on the writer they check), the saved bytes, and a restart of the field on
// a fresh game scene that rebuilds from whatever "ct" holds.
#include <bit>
#include <cstdint>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

#include "field/DropGameItem.h"
#include "field/FieldFixture.h"
#include "field/FigureMonster.h"
#include "platform/storage/Base64.h"

class SnapshotFixture : public FieldFixture {
protected:
    using Bytes = std::vector<uint8_t>;

    static void Put(Bytes& out, float v) {
        const uint32_t bits = std::bit_cast<uint32_t>(v);
        for (int shift = 0; shift < 32; shift += 8) {
            out.push_back(static_cast<uint8_t>(bits >> shift));
        }
    }
    static void Put(Bytes& out, const glm::vec3& v) {
        Put(out, v.x);
        Put(out, v.y);
        Put(out, v.z);
    }
    static Bytes CoinRecord(int type, glm::vec3 pos, glm::vec3 euler = glm::vec3(0.0f)) {
        Bytes b{static_cast<uint8_t>(type)};
        Put(b, pos);
        Put(b, euler);
        return b;
    }
    static Bytes FigureRecord(int index, bool boss, glm::vec3 pos, glm::vec3 euler = {}) {
        Bytes b{static_cast<uint8_t>(index), static_cast<uint8_t>(boss ? 1 : 0)};
        Put(b, pos);
        Put(b, euler);
        return b;
    }
    static Bytes ItemRecord(int index, glm::vec3 pos, glm::vec3 euler = glm::vec3(0.0f)) {
        Bytes b{static_cast<uint8_t>(index)};
        Put(b, pos);
        Put(b, euler);
        return b;
    }
    // A whole snapshot in the plain layout (counts of one byte).
    static Bytes Snapshot(const std::vector<Bytes>& coins, const std::vector<Bytes>& figures,
                          const std::vector<Bytes>& items) {
        Bytes out;
        for (const auto* kind : {&coins, &figures, &items}) {
            out.push_back(static_cast<uint8_t>(kind->size()));
            for (const Bytes& r : *kind) {
                out.insert(out.end(), r.begin(), r.end());
            }
        }
        return out;
    }

    static void StoreSnapshot(const Bytes& bytes) {
        Prefs().SetString("ct", engine::Base64::Encode(bytes));
    }
    // SaveGame, and what it stored, decoded.
    Bytes SavedBytes() {
        m_Gm->SaveGame();
        const auto bytes = engine::Base64::Decode(Prefs().GetString("ct"));
        EXPECT_TRUE(bytes.has_value());
        return bytes.value_or(Bytes{});
    }

    // A fresh game scene whose game manager starts from "ct" as the game does.
    void RestartField() { StartField(); }

    template <class T>
    std::vector<T*> OnField(const char* tag) const {
        std::vector<T*> out;
        for (engine::GameObject* g : engine::SceneManager::Get().FindGameObjectsWithTag(tag)) {
            if (T* t = g->GetComponent<T>(); t && !g->IsDestroyed()) {
                out.push_back(t);
            }
        }
        return out;
    }
    std::vector<FigureMonster*> FiguresOnField() const { return OnField<FigureMonster>("t_fig"); }
    std::vector<DropGameItem*> ItemsOnField() const { return OnField<DropGameItem>("t_itm"); }

    // Runs fn with stderr captured and returns what it printed.
    template <class F>
    static std::string Stderr(F&& fn) {
        testing::internal::CaptureStderr();
        fn();
        return testing::internal::GetCapturedStderr();
    }
};
