#pragma once
// The frame as the scene graph describes it: every active camera, lowest depth first, with the
// mesh renderers on the layers of its culling mask. The words of a material's shader name
// ("Unlit/Transparent", "Legacy Shaders/Diffuse") pick the shading: "unlit" and unknown names
// draw unlit; "lit", "diffuse", "standard", "specular" or "bumped" draw lit. "transparent",
// "alpha", "fade", "cutout", "additive", "particle(s)", "sprite(s)" or "ui", and any colour with
// alpha below 1, blend after the opaque ones, farthest first; "additive" ones add their colour.
//
// Lit materials see one key light from above and in front of the camera that draws them (see
// SceneLight for its colours).
//
// UI sprites and labels are drawn by the cameras that see their layer, blended in scene order
// (see UiDrawItems.h); particle systems as camera-facing quads (see ParticleDrawItems.h).
//
// Main thread; reads the scene and its materials, changes nothing.
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/gl/RenderSource.h"
#include "platform/gl/UiDrawItems.h"

namespace engine {

struct ModelMesh;

class Component;

class SceneRenderSource : public RenderSource {
public:
    void Collect(GlRenderer& renderer, std::vector<CameraDraw>& cameras) override;

    static Shading ShadingFor(std::string_view shader);
    static bool IsTransparent(std::string_view shader, float alpha);
    // "additive" in the name: blended by adding.
    static bool IsAdditive(std::string_view shader);

private:
    enum class Kind { Mesh, Sprite, Label, Particles };
    struct Visible {
        Kind kind;
        Component* component;
        PrimitiveShape mesh;
        const ModelMesh* modelMesh;
        int layer;
        PanelVisual panel;
    };
    void Gather();
    std::optional<DrawItem> MeshItem(const Visible& v, GlRenderer& renderer) const;
    std::vector<Visible> m_Visible;
    std::vector<std::unique_ptr<DrawList>> m_Lists;  // one per camera, reused
};

}  // namespace engine
