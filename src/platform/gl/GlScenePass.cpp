/*
 * Turns a draw list into GL calls for one camera. Draw has the list prepared first, then walks its
 * batches and takes all render state from each batch's first item, so items that share a batch
 * must agree on shading, blending, texture and mesh. Blending, winding and the shader program are
 * changed only when they differ from the last drawn batch; the local ints that track them start at
 * -1, which matches no real value, so the first use sets them.
 */
#include "platform/gl/GlScenePass.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

GlScenePass::GlScenePass(GlShaders& shaders, GlMeshLibrary& meshes, GlTextureCache& textures,
                         GlInstanceBuffer& instances)
    : m_Shaders(shaders), m_Meshes(meshes), m_Textures(textures), m_Instances(instances) {}

// Goes from world to camera space, then negates z because GL looks along -z: a point 5 units ahead
// of the camera ends at z = -5. The matrix must be invertible.
glm::mat4 CameraViewMatrix(const glm::mat4& cameraToWorld) {
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

void GlScenePass::Draw(DrawList& list, const PassCamera& camera, const SceneLight& light,
                       DrawStats& stats) {
    if (list.Size() == 0) {
        return;
    }
    list.Prepare(camera.eye, camera.forward, camera.sortTransparentByDistance);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    if (camera.mirrored) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
    } else {
        glDisable(GL_CULL_FACE);
    }
    int insideOut = -1;
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    int shading = -1;
    int transparent = -1;
    int additive = -1;
    for (const DrawBatch& batch : list.Batches()) {
        // batch.first is a position in Order(), which in turn holds the item's index.
        const DrawItem& head = list.Item(list.Order()[batch.first]);
        if (!m_Shaders.IsValid(head.shading)) {
            continue;
        }
        if (static_cast<int>(head.transparent) != transparent) {
            transparent = head.transparent ? 1 : 0;
            head.transparent ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
            glDepthMask(head.transparent ? GL_FALSE : GL_TRUE);
        }
        // Checked for transparent batches alone, since the blend function has no effect while
        // blending is off.
        if (head.transparent && static_cast<int>(head.additive) != additive) {
            additive = head.additive ? 1 : 0;
            glBlendFunc(GL_SRC_ALPHA, head.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        }
        if (camera.mirrored && static_cast<int>(head.insideOut) != insideOut) {
            // The camera's mirror makes front faces clockwise; a mirrored model undoes that.
            insideOut = head.insideOut ? 1 : 0;
            glFrontFace(head.insideOut ? GL_CCW : GL_CW);
        }
        if (static_cast<int>(head.shading) != shading) {
            shading = static_cast<int>(head.shading);
            m_Shaders.Begin(head.shading, camera.viewProjection, light);
        }
        // Set for each batch, as two batches may share a program and differ in scale and offset.
        m_Shaders.SetMaterial(glm::vec4(1.0f), head.mainTexScaleOffset);
        (head.texture ? *head.texture : m_Textures.White()).Bind(0);
        GlMesh& mesh = head.customMesh ? m_Meshes.Get(head.customMeshId, *head.customMesh)
                                       : m_Meshes.Get(head.mesh);
        if (batch.count == 1) {
            mesh.Draw({head.model, head.colour, head.uvRect}, stats);
            continue;
        }
        m_Instances.Clear();
        for (size_t i = 0; i < batch.count; ++i) {
            const DrawItem& item = list.Item(list.Order()[batch.first + i]);
            m_Instances.Add({item.model, item.colour, item.uvRect});
        }
        m_Instances.Upload();
        mesh.DrawInstanced(m_Instances, stats);
    }
    // The depth mask also governs glClear, so leaving it off would keep a later depth clear from
    // working.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace engine
