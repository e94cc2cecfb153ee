#pragma once
// A glTF 2.0 model (binary .glb, or .gltf text with its data embedded) by content path:
// "models/animals" is assets/models/animals.glb. What the game uses of it:
//   - nodes by name and path ("Panda", "Panda/hat"), each with its local pose and mesh;
//   - meshes, one per node (a node's primitives merged), for MeshRenderer's "mesh" field in the
//     form "models/animals#Panda" (the mesh of the node named Panda);
//   - materials: base colour factor and texture; metallic and roughness are kept, the renderer
//     draws them as plain lit; a material with KHR_materials_unlit draws unlit (lamps, signs);
//   - node animations, turned into clip curves (see ClipLibrary's "model" clips).
// glTF is right-handed and faces +z; content is left-handed, so z is mirrored on load (and
// triangle order with it) and the model faces the camera as the built-in meshes do.
//
// A missing or malformed file (truncated, not glTF, no meshes) is reported on stderr once with
// the file's name and gives a model whose Error() says why and that has no nodes; renderers that
// name it draw a box in its place. A texture that cannot be found is reported the same way and
// its material draws in its base colour. Models are shared and immutable. Main thread only.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/gl/PrimitiveMesh.h"
#include "platform/render/Material.h"

namespace engine {

struct ModelNode {
    std::string name;
    int parent = -1;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    int mesh = -1;  // into Meshes()
};

struct ModelMesh {
    uint32_t id = 0;  // unique in the process: the renderer's key for its GPU copy
    MeshData data;
    int material = -1;  // into Materials(); -1: plain white
};

struct ModelMaterial {
    std::string name;
    glm::vec4 baseColor{1.0f};
    float metallic = 1.0f;
    float roughness = 1.0f;
    std::shared_ptr<Material> material;  // what a renderer draws with
};

struct ModelAnimation {
    std::string name;
    float length = 0.0f;
    // Curves keyed by node index; ClipCurves turns them into paths below a chosen node.
    struct Channel {
        int node = -1;
        ClipCurve curve;
    };
    std::vector<Channel> channels;
};

class Model {
public:
    // Never null: a model that failed to load has an Error() and no nodes.
    static std::shared_ptr<const Model> Load(std::string_view path);
    static void ClearCache();
    // A model from the bytes of a .glb or .gltf file; nullptr and `error` when it is not one
    // or has no meshes. `path` names it in messages and its textures ("models/animals").
    static std::shared_ptr<Model> Parse(std::string_view bytes, std::string path,
                                        std::string& error);

    // "models/animals#Panda" -> {"models/animals", "Panda"}; nullopt without a '#'.
    static std::optional<std::pair<std::string, std::string>> SplitMeshRef(std::string_view ref);
    // The bytes of an image inside a model, by the texture path the model gave its material
    // ("models/animals.glb#image0"); nullopt when there is none.
    static std::optional<std::string_view> EmbeddedImage(std::string_view texturePath);

    const std::string& Path() const { return m_Path; }
    const std::string& Error() const { return m_Error; }
    bool IsValid() const { return m_Error.empty(); }
    // Problems that did not stop the load (a texture that is missing), one line each.
    const std::vector<std::string>& Warnings() const { return m_Warnings; }

    const std::vector<ModelNode>& Nodes() const { return m_Nodes; }
    const std::vector<ModelMesh>& Meshes() const { return m_Meshes; }
    const std::vector<ModelMaterial>& Materials() const { return m_Materials; }
    const std::vector<ModelAnimation>& Animations() const { return m_Animations; }

    // "Panda/hat" (a path from a top node) or a bare node name; -1 when none.
    int FindNode(std::string_view pathOrName) const;
    std::string NodePath(int node) const;
    // The mesh of a node, nullptr when the node is missing or has none.
    const ModelMesh* MeshOf(std::string_view node) const;
    // The material a renderer of that node's mesh draws with; nullptr for none.
    std::shared_ptr<Material> MaterialOf(std::string_view node) const;

    // The curves of an animation as clip curves on paths below node `root` (root itself is
    // the path ""); channels on nodes outside it are left out. False when there is no such
    // animation or root.
    bool ClipCurves(std::string_view animation, std::string_view root,
                    std::vector<ClipCurve>& curves, float& length) const;

private:
    std::string m_Path;
    std::string m_Error;
    std::vector<std::string> m_Warnings;
    std::vector<ModelNode> m_Nodes;
    std::vector<ModelMesh> m_Meshes;
    std::vector<ModelMaterial> m_Materials;
    std::vector<ModelAnimation> m_Animations;
    std::vector<std::string> m_Images;  // embedded image file bytes, by glTF image index

    friend class ModelReader;
};

}  // namespace engine
