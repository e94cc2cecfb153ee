#pragma once
// What one camera draws in a frame, gathered before any GL call: each item is one mesh with
// its material and pose. Opaque items are grouped into instanced batches by mesh, shading,
// texture and texture scale/offset (colour travels per instance, so coins of one material in
// many tints are one draw) and by whether the model mirrors them, nearest first inside a batch;
// transparent items are drawn after them, farthest first, and consecutive ones that share a key
// still batch. Pure data, any thread.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/gl/GlShaders.h"
#include "platform/gl/PrimitiveMesh.h"

namespace engine {

class GlTexture;

// Queues of particles: after every other transparent item, additive ones last.
constexpr int kParticleQueue = 1000;
constexpr int kAdditiveParticleQueue = 1001;

struct DrawItem {
    PrimitiveShape mesh = PrimitiveShape::Box;
    // A model's mesh instead of the built-in one (its id keys the batch); the owner keeps it
    // alive for the frame.
    const MeshData* customMesh = nullptr;
    uint32_t customMeshId = 0;
    Shading shading = Shading::Lit;
    const GlTexture* texture = nullptr;  // nullptr: white
    glm::vec4 mainTexScaleOffset{1.0f, 1.0f, 0.0f, 0.0f};
    glm::vec4 colour{1.0f};
    // Per instance, inside the main texture's scale and offset: the part of the texture this
    // item shows (scale xy, offset zw), so tiles of one sheet still batch.
    glm::vec4 uvRect{1.0f, 1.0f, 0.0f, 0.0f};
    bool transparent = false;
    // Transparent only: adds its colour (glows, sparks) instead of covering what is behind.
    bool additive = false;
    // Among transparent items (UI), a higher queue draws later regardless of depth.
    int queue = 0;
    glm::mat4 model{1.0f};
    // Set by DrawList::Add: the model turns the mesh inside out (an odd number of negative
    // scales), so its front faces wind the other way.
    bool insideOut = false;
};

struct DrawBatch {
    size_t first;  // into DrawList::Order()
    size_t count;
};

class DrawList {
public:
    void Clear();
    void Add(const DrawItem& item);
    size_t Size() const { return m_Items.size(); }
    const DrawItem& Item(size_t i) const { return m_Items[i]; }

    // Sorts and groups for a camera at `eye` looking along `forward` (unit length); distance is
    // depth along that axis. After it, Order() lists item indices in drawing order and
    // Batches() splits that order into instanced draws. Equal depths keep insertion order;
    // without depth sorting transparent items keep queue, then insertion order.
    void Prepare(const glm::vec3& eye, const glm::vec3& forward,
                 bool sortTransparentByDistance = true);
    const std::vector<uint32_t>& Order() const { return m_Order; }
    const std::vector<DrawBatch>& Batches() const { return m_Batches; }

private:
    static bool SameBatch(const DrawItem& a, const DrawItem& b);

    std::vector<DrawItem> m_Items;
    std::vector<uint32_t> m_Order;
    std::vector<DrawBatch> m_Batches;
};

}  // namespace engine
