#pragma once
// A mesh on the GPU (vertex and index buffers with their vertex arrays) and the per-instance
// buffer that draws many copies of one mesh in one call. Attribute locations match GlShaders:
// 0 position, 1 normal, 2 uv; 3-6 instance matrix, 7 instance colour, 8 instance uv rect.
//
// Main thread, GL context current; destroy while the context is alive.
#include "platform/gl/GlApi.h"

#include <glm/glm.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/gl/PrimitiveMesh.h"

namespace engine {

struct MeshInstance {
    glm::mat4 model{1.0f};
    glm::vec4 colour{1.0f};
    glm::vec4 uvRect{1.0f, 1.0f, 0.0f, 0.0f};  // scale xy, offset zw
};

// Draw calls and triangles since the last Reset: the renderer's per-frame figures.
struct DrawStats {
    int drawCalls = 0;
    long long triangles = 0;
    void Reset() { *this = DrawStats{}; }
};

class GlInstanceBuffer;

class GlMesh {
public:
    explicit GlMesh(const MeshData& data);
    ~GlMesh();
    GlMesh(const GlMesh&) = delete;
    GlMesh& operator=(const GlMesh&) = delete;

    size_t TriangleCount() const { return m_IndexCount / 3; }
    // One copy; the instance attributes are constant for the draw.
    void Draw(const MeshInstance& instance, DrawStats& stats) const;
    // Every instance of the buffer in one call.
    void DrawInstanced(GlInstanceBuffer& instances, DrawStats& stats);

private:
    GLuint m_Vao = 0;
    GLuint m_InstancedVao = 0;  // built on first instanced draw, bound to that buffer
    GLuint m_InstancedBuffer = 0;
    GLuint m_Vertices = 0;
    GLuint m_Indices = 0;
    GLsizei m_IndexCount = 0;

    void BindVertexLayout() const;
};

// Instances gathered for one frame, uploaded in one go before their draw.
class GlInstanceBuffer {
public:
    GlInstanceBuffer();
    ~GlInstanceBuffer();
    GlInstanceBuffer(const GlInstanceBuffer&) = delete;
    GlInstanceBuffer& operator=(const GlInstanceBuffer&) = delete;

    void Clear() { m_Instances.clear(); }
    void Add(const MeshInstance& instance) { m_Instances.push_back(instance); }
    size_t Count() const { return m_Instances.size(); }
    GLuint Buffer() const { return m_Buffer; }
    // Sends the gathered instances to the GPU (the buffer grows, never shrinks).
    void Upload();

private:
    GLuint m_Buffer = 0;
    size_t m_Capacity = 0;
    std::vector<MeshInstance> m_Instances;
};

}  // namespace engine

namespace engine {

// The built-in meshes, uploaded on first use.
class GlMeshLibrary {
public:
    GlMesh& Get(PrimitiveShape shape);
    // A model's mesh by its id, uploaded the first time it is drawn.
    GlMesh& Get(uint32_t id, const MeshData& data);

private:
    std::unique_ptr<GlMesh> m_Meshes[6];
    std::unordered_map<uint32_t, std::unique_ptr<GlMesh>> m_ModelMeshes;
};

}  // namespace engine
