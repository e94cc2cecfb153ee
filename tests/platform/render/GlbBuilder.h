/*
 * Builds a complete glTF binary in memory, so a model test needs no asset made by hand. The
 * vertex, index and animation arrays are packed into one binary block first, because the JSON
 * written next quotes their offsets and the block's size; header, JSON and block are then joined.
 * The parts refer to each other by number (0 positions, 1 indices, 2 key times, 3 rotations), so
 * arrays, buffer views and accessors have to change together. The options alter the JSON alone;
 * the binary block is the same for all of them.
 */
#pragma once
// Small glTF binaries for model tests: a toy with a body and "hat" and "crown" nodes below it,
// one material, and a "hit" animation that tips the toy forward and back.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// The strings go into the JSON as they are, with no escaping, so they can't hold quotes or
// backslashes.
struct GlbToy {
    bool meshes = true;    // false: the same nodes without any mesh
    std::string imageUri;  // non-empty: the material's texture is this file
    std::string hitAnimation = "hit";
    bool unlit = false;  // the material carries KHR_materials_unlit (a lamp, a lit sign)
};

inline std::string BuildToyGlb(const GlbToy& toy) {
    std::string bin;
    // Appends n bytes and returns the offset they start at. Zeros then fill up to a multiple of 4,
    // so the next array starts aligned and the whole block has the length a GLB chunk needs.
    auto put = [&bin](const void* p, size_t n) {
        const size_t at = bin.size();
        bin.append(static_cast<const char*>(p), n);
        while (bin.size() % 4 != 0) {
            bin.push_back('\0');
        }
        return at;
    };
    // A tetrahedron leaning towards +z (glTF's front), counter-clockwise outside.
    const float pos[] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
    // For example, 0, 2, 1 is the face in the z = 0 plane; its normal points to -z, away from
    // vertex 3.
    const uint16_t idx[] = {0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3};
    const float times[] = {0.0f, 0.12f, 0.4f};
    // About x: 0, -22 and 0 degrees.
    const float s = -0.190809f, c = 0.981627f;
    // glTF stores quaternions as x, y, z, w with half the angle: sin(-11°) = -0.1908 and cos(11°)
    // = 0.9816 make the -22 degree key.
    const float quats[] = {0, 0, 0, 1, s, 0, 0, c, 0, 0, 0, 1};
    // Declarators run left to right, so the four offsets are 0, 48, 72 and 84.
    const size_t pOff = put(pos, sizeof pos), iOff = put(idx, sizeof idx);
    const size_t tOff = put(times, sizeof times), qOff = put(quats, sizeof quats);

    std::string meshPart = toy.meshes ? R"("mesh": 0,)" : "";
    std::string json = R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
      "nodes": [
        {"name": "Toy", )" +
                       meshPart + R"( "children": [1, 2], "translation": [0, 0, 2]},
        {"name": "hat", )" +
                       meshPart + R"( "translation": [0, 1, 0]},
        {"name": "crown", "translation": [0, 1.2, 0]}],)";
    if (toy.meshes) {
        json += R"("meshes": [{"name": "toy", "primitives": [{"attributes": {"POSITION": 0},
            "indices": 1, "material": 0}]}],)";
    }
    json += R"("materials": [{"name": "paint", )";
    if (toy.unlit) {
        json += R"("extensions": {"KHR_materials_unlit": {}}, )";
    }
    json += R"("pbrMetallicRoughness": {
        "baseColorFactor": [1, 0.5, 0.25, 1], "metallicFactor": 0.1, "roughnessFactor": 0.8)";
    // Both branches close the material and the materials array; the first also adds the texture
    // and image that the material's index 0 refers to.
    if (!toy.imageUri.empty()) {
        json += R"(, "baseColorTexture": {"index": 0}}}], "textures": [{"source": 0}],
            "images": [{"uri": ")" +
                toy.imageUri + R"("}],)";
    } else {
        json += "}}],";
    }
    json += R"("animations": [{"name": ")" + toy.hitAnimation + R"(",
        "samplers": [{"input": 2, "output": 3, "interpolation": "LINEAR"}],
        "channels": [{"sampler": 0, "target": {"node": 0, "path": "rotation"}}]}],)";
    // The byte lengths, counts and min/max values below are written out by hand: 48 is 12 floats,
    // 24 is 12 shorts. Changing an array means changing them too.
    json += R"("buffers": [{"byteLength": )" + std::to_string(bin.size()) + R"(}],
      "bufferViews": [
        {"buffer": 0, "byteOffset": )" +
            std::to_string(pOff) + R"(, "byteLength": 48},
        {"buffer": 0, "byteOffset": )" +
            std::to_string(iOff) + R"(, "byteLength": 24},
        {"buffer": 0, "byteOffset": )" +
            std::to_string(tOff) + R"(, "byteLength": 12},
        {"buffer": 0, "byteOffset": )" +
            std::to_string(qOff) + R"(, "byteLength": 48}],
      "accessors": [
        {"bufferView": 0, "componentType": 5126, "count": 4, "type": "VEC3",
         "min": [0, 0, 0], "max": [1, 1, 1]},
        {"bufferView": 1, "componentType": 5123, "count": 12, "type": "SCALAR"},
        {"bufferView": 2, "componentType": 5126, "count": 3, "type": "SCALAR",
         "min": [0], "max": [0.4]},
        {"bufferView": 3, "componentType": 5126, "count": 3, "type": "VEC4"}]})";
    // Padding with spaces keeps the chunk valid JSON. It has to come before the sizes are written,
    // since they include it.
    while (json.size() % 4 != 0) {
        json.push_back(' ');
    }
    std::string out = "glTF";
    // Writes the bytes in the host's order; GLB is little-endian, so this expects a little-endian
    // machine.
    auto u32 = [&out](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    u32(2);
    // The total length: a 12-byte file header, then an 8-byte header and the data for both chunks.
    u32(static_cast<uint32_t>(12 + 8 + json.size() + 8 + bin.size()));
    u32(static_cast<uint32_t>(json.size()));
    out += "JSON";
    out += json;
    u32(static_cast<uint32_t>(bin.size()));
    // The length is given because the chunk's type ends in a zero byte, which += would drop.
    out.append("BIN\0", 4);
    out += bin;
    return out;
}
