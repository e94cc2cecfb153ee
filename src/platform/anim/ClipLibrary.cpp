/*
 * Loads clip files by path and shares each parsed clip among its users through a cache. Load
 * completes the file name, resolves it, asks the cache, and otherwise reads the text, lets
 * WithModelCurves merge in a model's animation and passes the result to AnimationClip::Parse.
 * Failures are reported on stderr and give a null clip, which callers must expect.
 */
#include "platform/anim/ClipLibrary.h"

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/render/AssetCache.h"
#include "platform/render/Model.h"

#include "platform/storage/Resources.h"

namespace engine {

namespace {

AssetCache<const AnimationClip>& Cache() {
    static AssetCache<const AnimationClip> cache;
    return cache;
}

// These words go into JSON that AnimationClip::Parse reads back, so they must match the ones
// ParseProperty knows.
std::string_view PropertyName(CurveProperty p) {
    switch (p) {
        case CurveProperty::Position:
            return "position";
        case CurveProperty::Rotation:
            return "rotation";
        case CurveProperty::Scale:
            return "scale";
        case CurveProperty::Color:
            break;
    }
    return "color";
}

// A clip file naming a model gets the model animation's curves written into it, so the one
// clip parser reads both kinds. False with `error` when the model cannot give them.
bool WithModelCurves(std::string& text, std::string& error) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object() || !j.contains("model")) {
        return true;  // the parser reports what is wrong with it
    }
    // value() supplies a null for a missing entry, so an absent animation or root fails the string
    // test just like one of the wrong type.
    if (!j["model"].is_string() || !j.value("animation", nlohmann::json()).is_string() ||
        !j.value("root", nlohmann::json()).is_string()) {
        error = "model, animation and root must be strings";
        return false;
    }
    const auto model = Model::Load(j["model"].get<std::string>());
    if (!model->IsValid()) {
        error = model->Error();
        return false;
    }
    std::vector<ClipCurve> curves;
    float length = 0.0f;
    const std::string anim = j["animation"].get<std::string>();
    if (!model->ClipCurves(anim, j["root"].get<std::string>(), curves, length)) {
        error = "model " + model->Path() + " has no animation \"" + anim + "\" below node \"" +
                j["root"].get<std::string>() + "\"";
        return false;
    }
    nlohmann::json out = nlohmann::json::array();
    for (const ClipCurve& c : curves) {
        nlohmann::json keys = nlohmann::json::array();
        for (const ClipKey& k : c.keys) {
            // Writes three values per key, the width the parser demands for position, rotation and
            // scale.
            keys.push_back({k.time, k.value.x, k.value.y, k.value.z});
        }
        out.push_back({{"path", c.path},
                       {"property", PropertyName(c.property)},
                       {"interp", c.interp == CurveInterp::Step ? "step" : "linear"},
                       {"keys", keys}});
    }
    // The file's own curves come after the model's. The player applies curves in order, so where
    // both drive the same property of the same object, the file's curve wins.
    if (j.contains("curves") && j["curves"].is_array()) {
        for (const auto& c : j["curves"]) {
            out.push_back(c);
        }
    }
    j["curves"] = out;
    // The model's length is only a fallback for a file that states none.
    if (!j.contains("length")) {
        j["length"] = length;
    }
    j.erase("model");
    j.erase("animation");
    j.erase("root");
    text = j.dump();
    return true;
}

}  // namespace

std::shared_ptr<const AnimationClip> ClipLibrary::Load(std::string_view path) {
    std::string rel(path);
    // The size test comes first because size() - 5 would wrap around for shorter names.
    if (rel.size() < 5 || rel.compare(rel.size() - 5, 5, ".json") != 0) {
        rel += ".json";
    }
    const std::filesystem::path full = Resources::Resolve(rel);
    if (full.empty()) {
        return nullptr;  // refused; Resources said why
    }
    std::shared_ptr<const AnimationClip> clip;
    // The key is the resolved path, so "side_up" and "side_up.json" share one entry.
    if (Cache().Find(full.string(), clip)) {
        return clip;
    }
    if (auto bytes = Resources::LoadBytes(rel)) {
        std::string error;
        // A copy, since WithModelCurves may rewrite the text.
        std::string text = *bytes;
        if (WithModelCurves(text, error)) {
            // The file name without folder and extension serves as the clip's name when the JSON
            // gives none: clips/side_up.json becomes "side_up".
            clip = AnimationClip::Parse(text, std::filesystem::path(rel).stem().string(), error);
        }
        if (!clip) {
            std::fprintf(stderr, "anim: clip %s is malformed (%s); it will not play\n", rel.c_str(),
                         error.c_str());
        }
    } else {
        std::fprintf(stderr, "anim: clip %s is missing; it will not play\n", rel.c_str());
    }
    // Failures are inserted too, as a null clip.
    Cache().Insert(full.string(), clip);
    return clip;
}

// Players hold their own shared pointers, so clips already in use live on after the cache is
// emptied.
void ClipLibrary::ClearCache() {
    Cache().Clear();
}

}  // namespace engine
