/*
 * Turns JSON text into immutable shared materials and mixes the values of two touching surfaces.
 * Load reduces the path to a bare name, looks in a process-wide cache, and on a miss reads the
 * file and hands it to Parse. Only successes are cached, so a bad or absent file is read and
 * reported again on the next call. Parse starts from the struct's defaults and stops at the first
 * bad key.
 */
#include "platform/physics/PhysicMaterial.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/storage/Resources.h"

namespace engine {
namespace {

std::map<std::string, std::shared_ptr<const PhysicMaterial>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<const PhysicMaterial>, std::less<>> cache;
    return cache;
}

bool ReadCombine(const nlohmann::json& j, const char* key, PhysicMaterialCombine& out,
                 std::string& error) {
    // An absent key is a success that leaves out at the default it came with; only a key that is
    // present can fail.
    if (!j.contains(key)) {
        return true;
    }
    const auto& v = j[key];
    if (!v.is_string()) {
        error = std::string("'") + key + "' must be a string";
        return false;
    }
    const std::string s = v.get<std::string>();
    static const std::pair<const char*, PhysicMaterialCombine> kModes[] = {
        {"average", PhysicMaterialCombine::Average},
        {"minimum", PhysicMaterialCombine::Minimum},
        {"multiply", PhysicMaterialCombine::Multiply},
        {"maximum", PhysicMaterialCombine::Maximum},
    };
    for (const auto& [name, mode] : kModes) {
        if (s == name) {
            out = mode;
            return true;
        }
    }
    error = std::string("'") + key + "' has the unknown mode '" + s + "'";
    return false;
}

bool ReadCoefficient(const nlohmann::json& j, const char* key, float hi, float& out,
                     std::string& error) {
    if (!j.contains(key)) {
        return true;
    }
    const auto& v = j[key];
    if (!v.is_number()) {
        error = std::string("'") + key + "' must be a number";
        return false;
    }
    const float f = v.get<float>();
    // Both bounds are inclusive: a bounciness of 1 passes and 1.01 is refused. The finite test
    // also stops numbers too large for a float.
    if (!std::isfinite(f) || f < 0.0f || f > hi) {
        error = std::string("'") + key + "' is out of range";
        return false;
    }
    out = f;
    return true;
}

std::string MaterialName(std::string_view path) {
    // One prefix at most is removed, so the spellings of a path share one cache entry:
    // "materials/ice.json" and "ice" both become "ice".
    for (std::string_view prefix : {"materials/", "material/"}) {
        if (path.substr(0, prefix.size()) == prefix) {
            path.remove_prefix(prefix.size());
            break;
        }
    }
    // The size test leaves a bare ".json" whole instead of making an empty name.
    if (path.size() > 5 && path.substr(path.size() - 5) == ".json") {
        path.remove_suffix(5);
    }
    return std::string(path);
}

}  // namespace

std::shared_ptr<const PhysicMaterial> PhysicMaterial::Default() {
    static const auto material = std::make_shared<const PhysicMaterial>();
    return material;
}

std::shared_ptr<const PhysicMaterial> PhysicMaterial::Parse(std::string_view json, std::string name,
                                                            std::string& error) {
    // The false turns exceptions off; malformed text comes back as a discarded value, tested next.
    nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return nullptr;
    }
    PhysicMaterial m;
    m.name = std::move(name);
    // The chain stops at the first failure, so error describes that key and the half-filled m is
    // dropped.
    if (!ReadCoefficient(j, "dynamicFriction", 10.0f, m.dynamicFriction, error) ||
        !ReadCoefficient(j, "staticFriction", 10.0f, m.staticFriction, error) ||
        !ReadCoefficient(j, "bounciness", 1.0f, m.bounciness, error) ||
        !ReadCombine(j, "frictionCombine", m.frictionCombine, error) ||
        !ReadCombine(j, "bounceCombine", m.bounceCombine, error)) {
        return nullptr;
    }
    return std::make_shared<const PhysicMaterial>(std::move(m));
}

std::shared_ptr<const PhysicMaterial> PhysicMaterial::Load(std::string_view path) {
    const std::string name = MaterialName(path);
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) {
        return it->second;
    }
    const std::string file = "materials/" + name + ".json";
    const auto bytes = Resources::LoadBytes(file);
    if (!bytes) {
        std::fprintf(stderr, "physics: friction material '%s' not found (%s); using the default\n",
                     name.c_str(), file.c_str());
        return nullptr;
    }
    std::string error;
    auto material = Parse(*bytes, name, error);
    if (!material) {
        std::fprintf(stderr, "physics: %s: %s; using the default material\n", file.c_str(),
                     error.c_str());
        return nullptr;
    }
    cache.emplace(name, material);
    return material;
}

void PhysicMaterial::ClearCache() {
    // Colliders that hold a material keep it alive through their own pointer; a later Load of the
    // same name makes a separate object.
    Cache().clear();
}

float PhysicMaterial::Combine(float a, PhysicMaterialCombine ma, float b,
                              PhysicMaterialCombine mb) {
    // The enumerators are numbered by rank, so the larger one is the mode to use. For 0.6 with
    // Average and 0.2 with Multiply, Multiply wins and gives 0.12; if both were Average the result
    // would be 0.4.
    switch (std::max(ma, mb)) {
        case PhysicMaterialCombine::Minimum:
            return std::min(a, b);
        case PhysicMaterialCombine::Multiply:
            return a * b;
        case PhysicMaterialCombine::Maximum:
            return std::max(a, b);
        case PhysicMaterialCombine::Average:
            break;
    }
    return 0.5f * (a + b);
}

}  // namespace engine
