/*
 * Turns the active cameras and the objects they see into per-camera draw lists. Each Collect first
 * has Gather flatten the live objects into one list of drawable components in scene order, then
 * walks that list once per camera, skips the layers the camera does not see and converts the rest
 * into draw items. Items are rebuilt for each camera because labels and particles depend on the
 * view. The gathered list holds raw component pointers and is refilled on every Collect that finds
 * an active camera, while the draw lists are kept and reused from one frame to the next.
 */
#include "platform/gl/SceneRenderSource.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/ParticleDrawItems.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISprite.h"

namespace engine {
namespace {

// "Unlit/Transparent Cutout" -> unlit, transparent, cutout.
std::vector<std::string> Words(std::string_view s) {
    // The last entry is the word being built. A separator opens a new one only when that entry has
    // text, so a run of separators adds no blanks between words; "Unlit/" still ends in one empty
    // entry, which matches none of the sets used here.
    std::vector<std::string> words(1);
    for (char ch : s) {
        // std::isalnum is undefined for negative values, which a plain char can hold for non-ASCII
        // bytes.
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c)) {
            words.back() += static_cast<char>(std::tolower(c));
        } else if (!words.back().empty()) {
            words.emplace_back();
        }
    }
    return words;
}

// Compares whole words, so "unlit" does not count as "lit".
bool HasAny(const std::vector<std::string>& words, std::initializer_list<std::string_view> set) {
    return std::any_of(words.begin(), words.end(), [&](const std::string& w) {
        return std::find(set.begin(), set.end(), w) != set.end();
    });
}

// Towards the light in the camera's own axes (right, up, forward): above the viewer and mostly
// behind them, so faces turned to the camera are lit as well as tops.
constexpr glm::vec3 kLightFromCamera{-0.3f, 0.45f, -0.85f};

// A skybox clear becomes the plain background colour, since CameraClear has no skybox of its own.
// The last return covers values outside the enum.
CameraClear ClearFor(ClearFlags flags) {
    switch (flags) {
        case ClearFlags::Skybox:
        case ClearFlags::Color:
            return CameraClear::Background;
        case ClearFlags::Depth:
            return CameraClear::DepthOnly;
        case ClearFlags::Nothing:
            return CameraClear::Nothing;
    }
    return CameraClear::Background;
}

}  // namespace

Shading SceneRenderSource::ShadingFor(std::string_view shader) {
    const auto words = Words(shader);
    // Tested first so that it wins when a name holds both kinds: "Unlit/Diffuse" draws unlit.
    if (HasAny(words, {"unlit"})) {
        return Shading::Unlit;
    }
    return HasAny(words, {"lit", "diffuse", "standard", "specular", "bumped"}) ? Shading::Lit
                                                                               : Shading::Unlit;
}

bool SceneRenderSource::IsTransparent(std::string_view shader, float alpha) {
    // The margin below 1 absorbs rounding: 0.9995 still draws opaque, while 254/255 (about 0.996)
    // blends.
    return alpha < 0.999f ||
           HasAny(Words(shader), {"transparent", "alpha", "fade", "cutout", "additive", "particle",
                                  "particles", "sprite", "sprites", "ui"});
}

// The same word is in the IsTransparent set, so an additive item is also a transparent one.
bool SceneRenderSource::IsAdditive(std::string_view shader) {
    return HasAny(Words(shader), {"additive"});
}

void SceneRenderSource::Gather() {
    m_Visible.clear();
    SceneManager::Get().ForEachObject([this](GameObject* g) {
        if (!g->ActiveInHierarchy() || g->IsDestroyed()) {
            return;
        }
        bool any = false;
        for (size_t i = 0; i < g->ComponentCount(); ++i) {
            Component* c = g->ComponentAt(i);
            if (c->IsDestroyed()) {
                continue;
            }
            // The quad is a placeholder: mesh renderers either replace it or set modelMesh, and
            // the other kinds do not read it here.
            Visible v{Kind::Mesh, c, PrimitiveShape::Quad, nullptr, g->Layer(), {}};
            if (auto* r = dynamic_cast<MeshRenderer*>(c)) {
                if (!r->IsEnabled() || r->Mesh().empty()) {
                    continue;
                }
                if (auto shape = PrimitiveFromName(r->Mesh())) {
                    v.mesh = *shape;
                } else if (const ModelMesh* mm = r->GetModelMesh()) {
                    v.modelMesh = mm;
                } else if (r->IsStandIn()) {
                    v.mesh = PrimitiveShape::Box;
                } else {
                    continue;
                }
            } else if (dynamic_cast<UISprite*>(c)) {
                v.kind = Kind::Sprite;
            } else if (dynamic_cast<UILabel*>(c)) {
                v.kind = Kind::Label;
            } else if (dynamic_cast<ParticleSystem*>(c)) {
                v.kind = Kind::Particles;
            } else {
                continue;
            }
            // The panel is looked up once per object, at its first drawable component. Later
            // components copy it from the back of m_Visible, which belongs to the same object
            // because `any` is set only on the way to push_back.
            if (!any) {
                any = true;
                v.panel = PanelVisualOf(*g);
            } else {
                v.panel = m_Visible.back().panel;
            }
            m_Visible.push_back(v);
        }
    });
}

std::optional<DrawItem> SceneRenderSource::MeshItem(const Visible& v, GlRenderer& renderer) const {
    auto* r = static_cast<MeshRenderer*>(v.component);
    const Material* m = r->SharedMaterial().get();
    DrawItem item;
    item.mesh = v.mesh;
    if (v.modelMesh) {
        item.customMesh = &v.modelMesh->data;
        item.customMeshId = v.modelMesh->id;
    }
    // The right-hand matrix acts first: the mesh goes to world space, then the panel moves the
    // result.
    item.model = v.panel.matrix * r->GetTransform().LocalToWorld();
    item.shading = Shading::Unlit;
    if (m) {
        item.shading = ShadingFor(m->Shader());
        item.colour = m->Color();
        if (auto tex = m->GetTexture(); tex && tex->IsValid()) {
            item.texture = &renderer.Textures().Get(tex->Path());
        }
        const glm::vec2 scale = m->GetTextureScale();
        const glm::vec2 offset = m->GetTextureOffset();
        item.mainTexScaleOffset = {scale.x, scale.y, offset.x, offset.y};
    }
    // The panel's fade must be in the alpha before IsTransparent reads it: an opaque material at
    // alpha 1 in a panel at 0.5 has to blend.
    item.colour.a *= v.panel.alpha;
    item.transparent = IsTransparent(m ? m->Shader() : "", item.colour.a);
    item.additive = m && IsAdditive(m->Shader());
    return item;
}

void SceneRenderSource::Collect(GlRenderer& renderer, std::vector<CameraDraw>& cameras) {
    const std::vector<Camera*> active = Camera::ActiveCameras();
    if (active.empty()) {
        return;
    }
    Gather();
    // Grows to the largest number of cameras met and does not shrink. The lists sit behind
    // unique_ptr, so their addresses survive when the vector reallocates.
    while (m_Lists.size() < active.size()) {
        m_Lists.push_back(std::make_unique<DrawList>());
    }
    for (size_t c = 0; c < active.size(); ++c) {
        const Camera& cam = *active[c];
        DrawList& list = *m_Lists[c];
        list.Clear();
        for (const Visible& v : m_Visible) {
            if (!cam.SeesLayer(v.layer)) {
                continue;
            }
            std::optional<DrawItem> item;
            switch (v.kind) {
                case Kind::Mesh:
                    item = MeshItem(v, renderer);
                    break;
                case Kind::Sprite:
                    item = SpriteItem(*static_cast<UISprite*>(v.component), v.panel, renderer);
                    break;
                case Kind::Label: {
                    const auto& label = *static_cast<UILabel*>(v.component);
                    item = LabelItem(label, v.panel, cam, renderer.PictureScale(), renderer);
                    if (item && label.Shadow().a > 0.0f) {
                        // The shadow goes in ahead of its label, because blending in scene order
                        // puts the later item on top.
                        list.Add(ShadowOf(*item, label, v.panel));
                    }
                    break;
                }
                case Kind::Particles:
                    // One system can yield many quads, so they go straight into the list and
                    // `item` stays empty.
                    AddParticleItems(*static_cast<ParticleSystem*>(v.component), cam, renderer,
                                     list);
                    break;
            }
            if (item) {
                list.Add(*item);
            }
        }
        CameraDraw draw;
        draw.camera.viewProjection = cam.ProjectionMatrix() * cam.ViewMatrix();
        draw.camera.eye = cam.GetTransform().Position();
        draw.camera.forward = cam.GetTransform().Forward();
        // A key light over the viewer's left shoulder, turning with the camera: whatever a
        // camera looks at is lit from the front.
        const Transform& eye = cam.GetTransform();
        // Built from the camera's axes, then brought to unit length. For an unrotated camera
        // (-0.3, 0.45, -0.85) has length about 1.007 and becomes about (-0.298, 0.447, -0.844).
        draw.light.directionToLight =
            glm::normalize(eye.Right() * kLightFromCamera.x + eye.Up() * kLightFromCamera.y +
                           eye.Forward() * kLightFromCamera.z);
        draw.viewport = cam.Viewport();
        draw.clear = ClearFor(cam.GetClearFlags());
        draw.background = cam.BackgroundColor();
        draw.list = &list;
        cameras.push_back(draw);
    }
}

}  // namespace engine
