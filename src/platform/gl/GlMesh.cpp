/*
 * Uploads mesh data once and draws it singly or many copies at a time, with one shader serving
 * both. A single draw feeds the instance attributes as constants through a plain vertex array,
 * while an instanced draw reads them from a GlInstanceBuffer through a second vertex array. That
 * buffer must be filled and uploaded before DrawInstanced, which goes by its count but sends no
 * data itself. The library at the end builds meshes on demand and keeps them for its own lifetime.
 */
#include "platform/gl/GlMesh.h"

#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

namespace engine {
namespace {

// A matrix attribute takes one location per column, so kModel covers 3 to 6 and the colour starts
// at 7.
constexpr GLuint kPosition = 0, kNormal = 1, kUv = 2, kModel = 3, kColour = 7, kUvRect = 8;

const void* Offset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

}  // namespace

GlMesh::GlMesh(const MeshData& data) : m_IndexCount(static_cast<GLsizei>(data.indices.size())) {
    glGenBuffers(1, &m_Vertices);
    glBindBuffer(GL_ARRAY_BUFFER, m_Vertices);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &m_Indices);
    glGenVertexArrays(1, &m_Vao);
    glBindVertexArray(m_Vao);
    BindVertexLayout();
    // The index buffer binding is stored in the bound vertex array, so it has to follow
    // glBindVertexArray; unbinding at the end keeps later index bindings out of this one.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_Indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
}

GlMesh::~GlMesh() {
    glDeleteVertexArrays(1, &m_Vao);
    if (m_InstancedVao != 0) {
        glDeleteVertexArrays(1, &m_InstancedVao);
    }
    glDeleteBuffers(1, &m_Vertices);
    glDeleteBuffers(1, &m_Indices);
}

// Each pointer call records the buffer bound to GL_ARRAY_BUFFER at that moment, so m_Vertices is
// bound first; the caller must already have bound the vertex array to fill.
void GlMesh::BindVertexLayout() const {
    glBindBuffer(GL_ARRAY_BUFFER, m_Vertices);
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          Offset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          Offset(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(kUv);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          Offset(offsetof(MeshVertex, uv)));
}

void GlMesh::Draw(const MeshInstance& instance, DrawStats& stats) const {
    glBindVertexArray(m_Vao);
    // Disabled arrays read the current attribute value: the same shader serves single draws.
    for (GLuint col = 0; col < 4; ++col) {
        glVertexAttrib4fv(kModel + col, glm::value_ptr(instance.model[static_cast<int>(col)]));
    }
    glVertexAttrib4fv(kColour, glm::value_ptr(instance.colour));
    glVertexAttrib4fv(kUvRect, glm::value_ptr(instance.uvRect));
    glDrawElements(GL_TRIANGLES, m_IndexCount, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    stats.triangles += m_IndexCount / 3;
}

void GlMesh::DrawInstanced(GlInstanceBuffer& instances, DrawStats& stats) {
    if (instances.Count() == 0) {
        return;
    }
    // The vertex array remembers the buffer's name, so it is set up again only when another buffer
    // is passed; Upload replaces the storage under the same name and leaves it valid.
    if (m_InstancedVao == 0 || m_InstancedBuffer != instances.Buffer()) {
        if (m_InstancedVao == 0) {
            glGenVertexArrays(1, &m_InstancedVao);
        }
        m_InstancedBuffer = instances.Buffer();
        glBindVertexArray(m_InstancedVao);
        BindVertexLayout();
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_Indices);
        glBindBuffer(GL_ARRAY_BUFFER, m_InstancedBuffer);
        for (GLuint col = 0; col < 4; ++col) {
            glEnableVertexAttribArray(kModel + col);
            glVertexAttribPointer(kModel + col, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                                  Offset(offsetof(MeshInstance, model) + col * sizeof(glm::vec4)));
            // A divisor of 1 advances the attribute once per instance instead of once per vertex.
            glVertexAttribDivisor(kModel + col, 1);
        }
        glEnableVertexAttribArray(kColour);
        glVertexAttribPointer(kColour, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              Offset(offsetof(MeshInstance, colour)));
        glVertexAttribDivisor(kColour, 1);
        glEnableVertexAttribArray(kUvRect);
        glVertexAttribPointer(kUvRect, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              Offset(offsetof(MeshInstance, uvRect)));
        glVertexAttribDivisor(kUvRect, 1);
    }
    glBindVertexArray(m_InstancedVao);
    glDrawElementsInstanced(GL_TRIANGLES, m_IndexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(instances.Count()));
    ++stats.drawCalls;
    // A mesh of 12 triangles drawn for 10 instances adds 120; widening before the product keeps
    // large batches from overflowing int.
    stats.triangles +=
        static_cast<long long>(m_IndexCount / 3) * static_cast<long long>(instances.Count());
}

GlInstanceBuffer::GlInstanceBuffer() {
    glGenBuffers(1, &m_Buffer);
}

GlInstanceBuffer::~GlInstanceBuffer() {
    glDeleteBuffers(1, &m_Buffer);
}

void GlInstanceBuffer::Upload() {
    glBindBuffer(GL_ARRAY_BUFFER, m_Buffer);
    const size_t bytes = m_Instances.size() * sizeof(MeshInstance);
    // Growth leaves half as much again to spare: 100 instances reserve room for 150, and a later
    // 120 keeps that size.
    if (m_Instances.size() > m_Capacity) {
        m_Capacity = m_Instances.size() + m_Instances.size() / 2;
    }
    // Fresh storage every upload, so the driver need not wait for the previous batch's draw.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_Capacity * sizeof(MeshInstance)),
                 nullptr, GL_STREAM_DRAW);
    if (bytes > 0) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), m_Instances.data());
    }
}

}  // namespace engine

namespace engine {

GlMesh& GlMeshLibrary::Get(PrimitiveShape shape) {
    auto& slot = m_Meshes[static_cast<int>(shape)];
    if (!slot) {
        // Coins are cylinders and come by the hundred: 16 sides keep their rim round to under a
        // pixel at phone sizes for two thirds of the vertices of 24.
        slot = std::make_unique<GlMesh>(
            BuildPrimitive(shape, shape == PrimitiveShape::Cylinder ? 16 : 24));
    }
    return *slot;
}

// Only the first call for an id reads the data; later calls return the stored mesh whatever data
// they pass. The reference survives map growth because the mesh sits behind a unique_ptr.
GlMesh& GlMeshLibrary::Get(uint32_t id, const MeshData& data) {
    auto& slot = m_ModelMeshes[id];
    if (!slot) {
        slot = std::make_unique<GlMesh>(data);
    }
    return *slot;
}

}  // namespace engine
