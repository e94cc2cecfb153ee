#pragma once
// What the GL renderer draws each frame: a list of camera views, each with its clear rule and
// its draw list, in the order they draw (lower camera depth first). The scene-graph source
// walks cameras and renderers; benchmarks and tests can hand the renderer their own.
//
// Main thread; Collect runs inside RenderFrame with the GL context current (sources may
// rasterize text or load textures through the renderer's caches) and must not change the
// scene.
#include <glm/glm.hpp>
#include <vector>

#include "platform/gl/DrawList.h"
#include "platform/gl/GlScenePass.h"

namespace engine {

class GlRenderer;

enum class CameraClear { Background, DepthOnly, Nothing };

struct CameraDraw {
    PassCamera camera;
    // Part of the picture the camera covers: x, y, width, height in 0..1 from the lower left.
    glm::vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};
    CameraClear clear = CameraClear::Background;
    glm::vec4 background{0.0f, 0.0f, 0.0f, 1.0f};
    SceneLight light;
    DrawList* list = nullptr;  // owned by the source, alive until the next Collect
};

class RenderSource {
public:
    virtual ~RenderSource() = default;
    // Fills `cameras` (given empty) for a picture of the renderer's logical size.
    virtual void Collect(GlRenderer& renderer, std::vector<CameraDraw>& cameras) = 0;
};

}  // namespace engine
