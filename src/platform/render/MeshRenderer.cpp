/*
 * Turns the mesh and material names in a renderer's fields into the model mesh and material it
 * draws with. Awake checks the mesh name, then resolves the model and the material; the const
 * getters run the same two steps on demand, so they also work before Awake. Each step runs once
 * and remembers its outcome, found or not, so the fields must be filled before the first getter
 * call. GetMaterial swaps the shared material for a private copy, and m_IsInstance tells which of
 * the two m_Material holds.
 */
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/core/ComponentFactory.h"
#include "platform/core/GameObject.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(MeshRenderer);

namespace {

constexpr std::array<std::string_view, 6> kMeshes = {"box",     "cylinder", "sphere",
                                                     "capsule", "cone",     "quad"};

}  // namespace

// The copy points at the original's current material, even when that is the original's own
// instance, so m_IsInstance starts false and the first GetMaterial makes a fresh one. m_Model is
// copied along with m_ModelMesh because the raw pointer lives inside the model.
MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : ComponentT(other),
      m_Mesh(other.m_Mesh),
      m_MaterialPath(other.m_MaterialPath),
      m_Enabled(other.m_Enabled),
      m_Material(other.m_Material),
      m_Loaded(other.m_Loaded),
      m_IsInstance(false),
      m_Resolved(other.m_Resolved),
      m_Model(other.m_Model),
      m_ModelMesh(other.m_ModelMesh),
      m_StandIn(other.m_StandIn) {}

void MeshRenderer::Fields(FieldVisitor& v) {
    v.Field("mesh", m_Mesh);
    v.Field("material", m_MaterialPath);
    v.Field("enabled", m_Enabled);
}

void MeshRenderer::Awake() {
    if (!m_Mesh.empty() &&
        std::find(kMeshes.begin(), kMeshes.end(), std::string_view(m_Mesh)) == kMeshes.end() &&
        !Model::SplitMeshRef(m_Mesh)) {
        std::fprintf(stderr, "render: %s asks for an unknown mesh \"%s\"; it draws nothing\n",
                     GetGameObject()->Path().c_str(), m_Mesh.c_str());
        m_Mesh.clear();
    }
    ResolveModel();
    LoadMaterial();
}

bool MeshRenderer::IsVisible() const {
    return m_Enabled && GetGameObject() && GetGameObject()->ActiveInHierarchy();
}

void MeshRenderer::LoadMaterial() const {
    if (m_Loaded) {
        return;
    }
    m_Loaded = true;
    if (!m_Material && !m_MaterialPath.empty()) {
        m_Material = Material::Load(m_MaterialPath);
    }
    // The model's own material is a fallback for an empty path only. ResolveModel is called here
    // because a getter can arrive before Awake has run it.
    if (!m_Material && m_MaterialPath.empty()) {
        ResolveModel();
        if (m_Model && m_ModelMesh) {
            if (auto ref = Model::SplitMeshRef(m_Mesh)) {
                m_Material = m_Model->MaterialOf(ref->second);
            }
        }
    }
}

void MeshRenderer::ResolveModel() const {
    if (m_Resolved) {
        return;
    }
    m_Resolved = true;
    const auto ref = Model::SplitMeshRef(m_Mesh);
    if (!ref) {
        return;
    }
    m_Model = Model::Load(ref->first);
    m_ModelMesh = m_Model->MeshOf(ref->second);
    m_StandIn = m_ModelMesh == nullptr;
    // An invalid model was already reported by Model::Load, so only a missing node or mesh in a
    // good file is reported here.
    if (m_StandIn && m_Model->IsValid()) {
        std::fprintf(stderr, "render: model %s has no mesh on a node \"%s\"; a box stands in\n",
                     ref->first.c_str(), ref->second.c_str());
    }
}

const ModelMesh* MeshRenderer::GetModelMesh() const {
    ResolveModel();
    return m_ModelMesh;
}

bool MeshRenderer::IsStandIn() const {
    ResolveModel();
    return m_StandIn;
}

const std::shared_ptr<Material>& MeshRenderer::SharedMaterial() const {
    LoadMaterial();
    return m_Material;
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    m_Loaded = true;
    m_Material = std::move(material);
    m_IsInstance = false;
}

const std::shared_ptr<Material>& MeshRenderer::GetMaterial() {
    LoadMaterial();
    if (!m_IsInstance) {
        m_Material = m_Material ? m_Material->Instance() : std::make_shared<Material>();
        m_IsInstance = true;
    }
    return m_Material;
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> material) {
    m_Loaded = true;
    m_Material = std::move(material);
    // The material handed in counts as this renderer's own, so GetMaterial returns it uncopied.
    // After a null, GetMaterial makes a default one.
    m_IsInstance = m_Material != nullptr;
}

glm::vec4 MeshRenderer::GetColor() const {
    const auto& m = SharedMaterial();
    return m ? m->Color() : glm::vec4(1.0f);
}

void MeshRenderer::SetColor(const glm::vec4& color) {
    GetMaterial()->SetColor(color);
}

}  // namespace engine
