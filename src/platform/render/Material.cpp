/*
 * Loads materials from JSON files and holds their texture slots. Load normalizes the path, looks
 * in the shared cache under the resolved file name, and otherwise reads the bytes and hands them
 * to Parse. When there is no usable file it falls back to a default material, so callers get an
 * object either way. Because Load hands out the cached object itself, a change made through it is
 * seen by everyone sharing it; Instance makes a separate copy for that. Setters create a slot on
 * first use, while getters leave the slots untouched and return defaults.
 */
#include "platform/render/Material.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include "platform/render/AssetCache.h"

#include "platform/storage/Resources.h"

namespace engine {

namespace {

AssetCache<Material>& Cache() {
    static AssetCache<Material> cache;
    return cache;
}

// "Materials/monhit", "materials/monhit.json" and "monhit" all name materials/monhit.json.
std::string MaterialPath(std::string_view path) {
    std::string rel(path);
    for (const char* prefix : {"materials/", "Materials/"}) {
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test. At most one prefix is removed.
        if (rel.rfind(prefix, 0) == 0) {
            rel.erase(0, std::char_traits<char>::length(prefix));
            break;
        }
    }
    // The length test comes first because size() - 5 would wrap around for shorter names.
    if (rel.size() < 5 || rel.compare(rel.size() - 5, 5, ".json") != 0) {
        rel += ".json";
    }
    return "materials/" + rel;
}

// Checks all elements before writing the first, so a failure leaves out with its old values. The
// array must have exactly n entries, and a number too large for a float is rejected as not finite.
// out must have room for n floats.
bool ReadVec(const nlohmann::json& j, int n, float* out) {
    if (!j.is_array() || j.size() != static_cast<size_t>(n)) {
        return false;
    }
    for (int i = 0; i < n; ++i) {
        if (!j[i].is_number() || !std::isfinite(j[i].get<float>())) {
            return false;
        }
    }
    for (int i = 0; i < n; ++i) {
        out[i] = j[i].get<float>();
    }
    return true;
}

}  // namespace

// Builds the material step by step and returns null with a reason in error at the first bad field,
// dropping the half-filled object. Absent fields keep their defaults.
std::shared_ptr<Material> Material::Parse(std::string_view text, std::string name,
                                          std::string& error) {
    // The false turns exceptions off; malformed text gives a discarded value, which the next test
    // catches.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return nullptr;
    }
    auto m = std::make_shared<Material>(std::move(name));
    if (j.contains("shader")) {
        if (!j["shader"].is_string()) {
            error = "shader must be a string";
            return nullptr;
        }
        m->m_Shader = j["shader"].get<std::string>();
    }
    if (j.contains("color") && !ReadVec(j["color"], 4, &m->m_Color.x)) {
        error = "color must be 4 numbers";
        return nullptr;
    }
    if (j.contains("mainTexture")) {
        if (!j["mainTexture"].is_string()) {
            error = "mainTexture must be a texture path";
            return nullptr;
        }
        // This fills the same slot as a "textures" entry named kMainTex. Those entries are read
        // afterwards, so a texture given there replaces this one.
        m->SlotFor(kMainTex).texture = Texture::Load(j["mainTexture"].get<std::string>());
    }
    if (j.contains("textures")) {
        if (!j["textures"].is_object()) {
            error = "textures must map names to textures";
            return nullptr;
        }
        for (const auto& [slotName, tj] : j["textures"].items()) {
            if (!tj.is_object()) {
                error = "texture " + slotName + " must be an object";
                return nullptr;
            }
            // The slot is created even if the entry has only an offset or scale, so a slot without
            // a texture is a normal state.
            Slot& slot = m->SlotFor(slotName);
            if (tj.contains("texture")) {
                if (!tj["texture"].is_string()) {
                    error = "texture " + slotName + ": texture must be a path";
                    return nullptr;
                }
                slot.texture = Texture::Load(tj["texture"].get<std::string>());
            }
            if ((tj.contains("offset") && !ReadVec(tj["offset"], 2, &slot.offset.x)) ||
                (tj.contains("scale") && !ReadVec(tj["scale"], 2, &slot.scale.x))) {
                error = "texture " + slotName + ": offset and scale are 2 numbers";
                return nullptr;
            }
        }
    }
    return m;
}

std::shared_ptr<Material> Material::Load(std::string_view path) {
    const std::string rel = MaterialPath(path);
    const std::string key = Resources::Resolve(rel).string();
    if (std::shared_ptr<Material> known; Cache().Find(key, known)) {
        return known;
    }
    const std::string name = std::filesystem::path(rel).stem().string();
    std::shared_ptr<Material> m;
    if (auto bytes = Resources::LoadBytes(rel)) {
        std::string error;
        m = Parse(*bytes, name, error);
        if (!m) {
            std::fprintf(stderr, "render: material %s is malformed (%s); drawing it plain white\n",
                         rel.c_str(), error.c_str());
        }
    } else if (!key.empty()) {
        std::fprintf(stderr, "render: material %s is missing; drawing it plain white\n",
                     rel.c_str());
    }
    if (!m) {
        m = std::make_shared<Material>(name);
    }
    Cache().Insert(key, m);
    return m;
}

void Material::ClearCache() {
    Cache().Clear();
}

// The copy is not put in the cache, so Load does not hand it out and each call gives a new object.
std::shared_ptr<Material> Material::Instance() const {
    auto copy = std::make_shared<Material>(*this);
    copy->m_Name = m_Name + " (Instance)";
    return copy;
}

// Find or create: a missing name gets a default slot. The name is turned into a string only when
// it is inserted.
Material::Slot& Material::SlotFor(std::string_view name) {
    auto it = m_Slots.find(name);
    if (it == m_Slots.end()) {
        it = m_Slots.emplace(std::string(name), Slot{}).first;
    }
    return it->second;
}

const Material::Slot* Material::FindSlot(std::string_view name) const {
    auto it = m_Slots.find(name);
    return it == m_Slots.end() ? nullptr : &it->second;
}

std::shared_ptr<const Texture> Material::GetTexture(std::string_view name) const {
    const Slot* s = FindSlot(name);
    return s ? s->texture : nullptr;
}

void Material::SetTexture(std::string_view name, std::shared_ptr<const Texture> texture) {
    SlotFor(name).texture = std::move(texture);
}

// An unknown slot reads as offset 0 and, in GetTextureScale, scale 1, which leaves texture
// coordinates unchanged.
glm::vec2 Material::GetTextureOffset(std::string_view name) const {
    const Slot* s = FindSlot(name);
    return s ? s->offset : glm::vec2(0.0f);
}

glm::vec2 Material::GetTextureScale(std::string_view name) const {
    const Slot* s = FindSlot(name);
    return s ? s->scale : glm::vec2(1.0f);
}

void Material::SetTextureOffset(std::string_view name, const glm::vec2& offset) {
    SlotFor(name).offset = offset;
}

void Material::SetTextureScale(std::string_view name, const glm::vec2& scale) {
    SlotFor(name).scale = scale;
}

// The slot alone is not enough, since setting an offset or scale creates one without a texture.
bool Material::HasTexture(std::string_view name) const {
    const Slot* s = FindSlot(name);
    return s && s->texture;
}

}  // namespace engine
