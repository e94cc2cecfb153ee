#pragma once
// Draws a prepared DrawList for one camera: opaque batches with depth writes, then
// transparent ones blended without them. Single items draw directly, batches of more than one
// go through the instance buffer in one call each.
//
// Main thread, GL context current; the pieces passed in must outlive the pass.
#include <glm/glm.hpp>

#include "platform/gl/DrawList.h"
#include "platform/gl/GlMesh.h"
#include "platform/gl/GlShaders.h"
#include "platform/gl/GlTexture.h"

namespace engine {

struct PassCamera {
    glm::mat4 viewProjection{1.0f};
    glm::vec3 eye{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};  // world direction the camera looks along
    // World cameras mirror z on the way to GL (content is left-handed), which turns the
    // winding of front faces clockwise; screen-space passes neither mirror nor cull.
    bool mirrored = true;
    bool sortTransparentByDistance = true;
};

class GlScenePass {
public:
    GlScenePass(GlShaders& shaders, GlMeshLibrary& meshes, GlTextureCache& textures,
                GlInstanceBuffer& instances);

    void Draw(DrawList& list, const PassCamera& camera, const SceneLight& light, DrawStats& stats);

private:
    GlShaders& m_Shaders;
    GlMeshLibrary& m_Meshes;
    GlTextureCache& m_Textures;
    GlInstanceBuffer& m_Instances;
};

// The view matrix GL needs for a camera posed by `cameraToWorld` in content space (looking
// along its +z, y up).
glm::mat4 CameraViewMatrix(const glm::mat4& cameraToWorld);

}  // namespace engine
