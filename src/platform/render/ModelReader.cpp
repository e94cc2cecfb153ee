/*
 * Fills a Model from a parsed glTF document. Read goes through nodes, images and materials,
 * meshes, then animations; meshes check their material number against the materials already read,
 * and channels check their target against the nodes. Bad nodes or geometry stop the load with an
 * error, while a bad texture or animation channel only adds a warning. Vertex attributes and
 * animation keys come through ReadFloats, which turns the accessor's component types into plain
 * floats. Positions, normals and rotations are mirrored in z on the way, so node poses, vertices
 * and keys agree with each other.
 */
#include "platform/render/ModelReader.h"

#include "platform/render/GltfDocument.h"

#include <atomic>
#include <cstring>
#include <filesystem>
#include <glm/gtx/matrix_decompose.hpp>

#include "platform/core/Transform.h"
#include "platform/storage/Resources.h"

namespace engine {
namespace {

// Counting starts at 1, which keeps 0 as ModelMesh's "no id yet". A model loaded again gets new
// ids, so a GPU copy kept under an old id is not taken for the new mesh.
uint32_t NextMeshId() {
    static std::atomic<uint32_t> next{1};
    return next++;
}

// The accessor's elements as floats, `comps` per element (normalised integers scaled to 0..1
// or -1..1 as glTF says). False with `error` when it does not fit its buffer.
bool ReadFloats(const tinygltf::Model& doc, int index, int comps, std::vector<float>& out,
                std::string& error) {
    out.clear();
    if (index < 0 || index >= static_cast<int>(doc.accessors.size())) {
        error = "an accessor index is out of range";
        return false;
    }
    const tinygltf::Accessor& a = doc.accessors[static_cast<size_t>(index)];
    // The caller's `comps` must match the accessor's type exactly, since callers index the result
    // in steps of `comps`.
    if (tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type)) != comps) {
        error = "an accessor has the wrong element type";
        return false;
    }
    if (a.sparse.isSparse) {
        error = "sparse accessors are not supported";
        return false;
    }
    out.assign(a.count * static_cast<size_t>(comps), 0.0f);
    if (a.bufferView < 0) {
        return true;  // all zeros, as glTF says
    }
    if (a.bufferView >= static_cast<int>(doc.bufferViews.size())) {
        error = "a buffer view index is out of range";
        return false;
    }
    const tinygltf::BufferView& view = doc.bufferViews[static_cast<size_t>(a.bufferView)];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(doc.buffers.size())) {
        error = "a buffer index is out of range";
        return false;
    }
    const std::vector<unsigned char>& data = doc.buffers[static_cast<size_t>(view.buffer)].data;
    const int csize = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
    // ByteStride gives the view's stride, or the element size when the view is tightly packed, and
    // a negative number when the layout is invalid.
    const int stride = a.ByteStride(view);
    if (csize <= 0 || stride <= 0) {
        error = "an accessor has a bad component type or stride";
        return false;
    }
    const size_t start = view.byteOffset + a.byteOffset;
    const size_t elem = static_cast<size_t>(csize) * static_cast<size_t>(comps);
    // The last element needs only its own bytes, not a whole stride. Three float vec3s at stride
    // 16 from offset 0 need 2 * 16 + 12 = 44 bytes, so an interleaved view may end right after the
    // last element.
    const size_t need =
        a.count == 0 ? 0 : start + (a.count - 1) * static_cast<size_t>(stride) + elem;
    // The range must fit the view as well as the buffer; otherwise an accessor could read on into
    // a neighbouring view's data.
    if (need > data.size() || need > view.byteOffset + view.byteLength) {
        error = "an accessor reaches past the end of its buffer";
        return false;
    }
    for (size_t i = 0; i < a.count; ++i) {
        const unsigned char* p = data.data() + start + i * static_cast<size_t>(stride);
        for (int c = 0; c < comps; ++c, p += csize) {
            float v = 0.0f;
            switch (a.componentType) {
                case TINYGLTF_COMPONENT_TYPE_FLOAT:
                    // The bytes are copied out because the data pointer need not be aligned for a
                    // float.
                    std::memcpy(&v, p, 4);
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                    v = *p / 255.0f;
                    break;
                case TINYGLTF_COMPONENT_TYPE_BYTE:
                    // Signed types have one more negative step than positive: -128 / 127 is about
                    // -1.008, so the result is clamped to -1.
                    v = std::max(-1.0f, static_cast<int8_t>(*p) / 127.0f);
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    uint16_t s;
                    std::memcpy(&s, p, 2);
                    v = s / 65535.0f;
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_SHORT: {
                    int16_t s;
                    std::memcpy(&s, p, 2);
                    v = std::max(-1.0f, s / 32767.0f);
                    break;
                }
                default:
                    error = "an accessor has a component type a vertex cannot have";
                    return false;
            }
            out[i * static_cast<size_t>(comps) + static_cast<size_t>(c)] = v;
        }
    }
    return true;
}

bool ReadIndices(const tinygltf::Model& doc, int index, size_t vertexCount,
                 std::vector<uint32_t>& out, std::string& error) {
    // Gives corner numbers counted from the start of one primitive, each below `vertexCount`.
    // ReadMeshes adds the primitive's base afterwards.
    out.clear();
    if (index < 0) {  // not indexed: the vertices in order
        for (size_t i = 0; i < vertexCount; ++i) {
            out.push_back(static_cast<uint32_t>(i));
        }
        return true;
    }
    if (index >= static_cast<int>(doc.accessors.size())) {
        error = "an index accessor is out of range";
        return false;
    }
    const tinygltf::Accessor& a = doc.accessors[static_cast<size_t>(index)];
    // Unlike in ReadFloats, a missing buffer view is an error here: all-zero indices would
    // describe no triangle.
    if (a.bufferView < 0 || a.bufferView >= static_cast<int>(doc.bufferViews.size()) ||
        a.type != TINYGLTF_TYPE_SCALAR) {
        error = "an index accessor is malformed";
        return false;
    }
    const tinygltf::BufferView& view = doc.bufferViews[static_cast<size_t>(a.bufferView)];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(doc.buffers.size())) {
        error = "a buffer index is out of range";
        return false;
    }
    const std::vector<unsigned char>& data = doc.buffers[static_cast<size_t>(view.buffer)].data;
    const int csize = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
    const int stride = a.ByteStride(view);
    const size_t start = view.byteOffset + a.byteOffset;
    // The same end-of-data test as in ReadFloats, with the buffer's end and the view's end folded
    // into one limit.
    if (csize <= 0 || stride <= 0 ||
        (a.count > 0 &&
         start + (a.count - 1) * static_cast<size_t>(stride) + static_cast<size_t>(csize) >
             std::min(data.size(), view.byteOffset + view.byteLength))) {
        error = "an index accessor reaches past the end of its buffer";
        return false;
    }
    for (size_t i = 0; i < a.count; ++i) {
        const unsigned char* p = data.data() + start + i * static_cast<size_t>(stride);
        uint32_t v = 0;
        if (a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE) {
            v = *p;
        } else if (a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
            uint16_t s;
            std::memcpy(&s, p, 2);
            v = s;
        } else if (a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT) {
            std::memcpy(&v, p, 4);
        } else {
            error = "indices are not unsigned integers";
            return false;
        }
        // ReadMeshes uses these numbers to index its vertex array directly when it builds normals,
        // so a bad one has to stop the load here.
        if (v >= vertexCount) {
            error = "an index names a vertex that does not exist";
            return false;
        }
        out.push_back(v);
    }
    return true;
}

// Negating z switches between right-handed and left-handed axes. It also reverses triangle
// winding, which ReadMeshes undoes.
glm::vec3 Mirror(const glm::vec3& v) {
    return {v.x, v.y, -v.z};
}

// A rotation seen in the z mirror: the axis mirrors as a pseudo-vector would.
glm::quat Mirror(const glm::quat& q) {
    // glm's constructor takes w first. A turn about z looks the same in the mirror, while turns
    // about x and y reverse: 90 degrees about y becomes -90.
    return glm::quat(q.w, -q.x, -q.y, q.z);
}

// PNG's size from its header, 0 x 0 for anything else (the renderer says why when it decodes).
void PngSize(const std::string& bytes, int& w, int& h) {
    w = h = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    // Width and height are big-endian 32-bit numbers at bytes 16 to 23, so 24 bytes are the least
    // that can be read. The bytes 0, 0, 1, 0 give 256.
    if (bytes.size() >= 24 && std::memcmp(p, "\x89PNG", 4) == 0) {
        w = (p[16] << 24) | (p[17] << 16) | (p[18] << 8) | p[19];
        h = (p[20] << 24) | (p[21] << 16) | (p[22] << 8) | p[23];
    }
}

}  // namespace

// On failure the model is left half filled; Model::Parse drops it and passes the error on.
bool ModelReader::Read(std::string& error) {
    if (!ReadNodes(error)) {
        return false;
    }
    ReadMaterials();
    if (!ReadMeshes(error)) {
        return false;
    }
    ReadAnimations();
    return true;
}

bool ModelReader::ReadNodes(std::string& error) {
    const size_t n = m_Doc.nodes.size();
    // Node i of the document stays node i of the model, so child lists and channel targets can be
    // used as they are.
    m_Out.m_Nodes.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const tinygltf::Node& src = m_Doc.nodes[i];
        ModelNode& node = m_Out.m_Nodes[i];
        // A nameless node gets its index as a name, such as "node3", so it can still be found and
        // appear in paths.
        node.name = src.name.empty() ? "node" + std::to_string(i) : src.name;
        node.mesh = src.mesh;
        // -1 means no mesh and passes. The document's mesh numbers hold for m_Meshes too, since
        // ReadMeshes adds one entry per glTF mesh, empty ones included.
        if (src.mesh >= static_cast<int>(m_Doc.meshes.size())) {
            error = "node " + node.name + " names a mesh that does not exist";
            return false;
        }
        if (src.matrix.size() == 16) {
            glm::mat4 m;
            for (int k = 0; k < 16; ++k) {
                // glTF and glm both store matrices by column, so k = 13 lands in m[3][1], the y
                // translation.
                m[k / 4][k % 4] = static_cast<float>(src.matrix[static_cast<size_t>(k)]);
            }
            glm::vec3 skew;
            glm::vec4 persp;
            glm::quat r;
            // Skew and perspective are dropped, as ModelNode has no place for them.
            glm::decompose(m, node.scale, r, node.position, skew, persp);
            node.rotation = r;
        } else {
            if (src.translation.size() == 3) {
                node.position = {src.translation[0], src.translation[1], src.translation[2]};
            }
            if (src.rotation.size() == 4) {
                // glTF stores a quaternion as x, y, z, w and glm's constructor wants w first.
                node.rotation = glm::quat(
                    static_cast<float>(src.rotation[3]), static_cast<float>(src.rotation[0]),
                    static_cast<float>(src.rotation[1]), static_cast<float>(src.rotation[2]));
            }
            if (src.scale.size() == 3) {
                node.scale = {src.scale[0], src.scale[1], src.scale[2]};
            }
        }
        // Both branches meet here, so a matrix and separate values are mirrored alike. Scale stays
        // as it is, because a size along z is the same in the mirror.
        node.position = Mirror(node.position);
        node.rotation = Mirror(node.rotation);
    }
    for (size_t i = 0; i < n; ++i) {
        for (int child : m_Doc.nodes[i].children) {
            // Parents are worked out from the child lists. A child that is out of range, already
            // claimed by another node or its own parent is refused, so a node has at most one
            // parent.
            if (child < 0 || static_cast<size_t>(child) >= n ||
                m_Out.m_Nodes[static_cast<size_t>(child)].parent != -1 ||
                static_cast<size_t>(child) == i) {
                error = "the node tree is malformed";
                return false;
            }
            m_Out.m_Nodes[static_cast<size_t>(child)].parent = static_cast<int>(i);
        }
    }
    // A cycle would leave every node of it with a parent and none at the top.
    for (size_t i = 0; i < n; ++i) {
        // Without a cycle a node has at most n - 1 ancestors, so more than n steps prove one.
        // Model::NodePath and Model::ClipCurves climb parents without a counter and rely on this
        // check.
        size_t steps = 0;
        for (int p = m_Out.m_Nodes[i].parent; p >= 0;
             p = m_Out.m_Nodes[static_cast<size_t>(p)].parent) {
            if (++steps > n) {
                error = "the node tree has a cycle";
                return false;
            }
        }
    }
    return true;
}

std::shared_ptr<const Texture> ModelReader::TextureFor(int textureIndex) {
    // A material without a texture arrives here as -1, which is normal and gives no warning.
    if (textureIndex < 0 || textureIndex >= static_cast<int>(m_Doc.textures.size())) {
        return nullptr;
    }
    const int source = m_Doc.textures[static_cast<size_t>(textureIndex)].source;
    if (source < 0 || source >= static_cast<int>(m_Doc.images.size())) {
        m_Out.m_Warnings.push_back("texture " + std::to_string(textureIndex) + " has no image");
        return nullptr;
    }
    const tinygltf::Image& image = m_Doc.images[static_cast<size_t>(source)];
    const std::string& bytes = m_Out.m_Images[static_cast<size_t>(source)];
    if (!bytes.empty()) {
        int w, h;
        PngSize(bytes, w, h);
        // Model::EmbeddedImage takes this name apart again, so the two must change together. The
        // ".glb" is there for .gltf models as well: it is cut off and the model is loaded by its
        // base path.
        return std::make_shared<Texture>(m_Out.m_Path + ".glb#image" + std::to_string(source), w,
                                         h);
    }
    // rfind with position 0 only tests the start of the string. A "data:" URI that gave no bytes
    // goes on to the "has no data" warning.
    if (!image.uri.empty() && image.uri.rfind("data:", 0) != 0) {
        // A file beside the model, found through the assets root like every other texture.
        const std::string folder = std::filesystem::path(m_Out.m_Path).parent_path().string();
        // For the model "models/animals" the URI "fur.png" becomes "models/fur.png".
        const std::string rel = (folder.empty() ? "" : folder + "/") + image.uri;
        if (Resources::Exists(rel)) {
            int w = 0, h = 0;
            // The file is read only to learn its size; the texture keeps the path, not these
            // bytes.
            if (auto file = Resources::LoadBytes(rel)) {
                PngSize(*file, w, h);
            }
            return std::make_shared<Texture>(rel, w, h);
        }
        m_Out.m_Warnings.push_back("texture " + rel + " is missing");
        return nullptr;
    }
    m_Out.m_Warnings.push_back("image " + std::to_string(source) + " has no data");
    return nullptr;
}

void ModelReader::ReadMaterials() {
    // The images are copied before the material loop because TextureFor looks into m_Images by the
    // document's image number.
    m_Out.m_Images.assign(m_Doc.images.size(), {});
    for (size_t i = 0; i < m_Doc.images.size(); ++i) {
        const std::vector<unsigned char>& raw = m_Doc.images[i].image;
        m_Out.m_Images[i].assign(raw.begin(), raw.end());
    }
    for (size_t i = 0; i < m_Doc.materials.size(); ++i) {
        const tinygltf::Material& src = m_Doc.materials[i];
        ModelMaterial m;
        m.name = src.name.empty() ? "material" + std::to_string(i) : src.name;
        const auto& pbr = src.pbrMetallicRoughness;
        // Without four components the colour stays white, the default of ModelMaterial.
        if (pbr.baseColorFactor.size() == 4) {
            m.baseColor = {pbr.baseColorFactor[0], pbr.baseColorFactor[1], pbr.baseColorFactor[2],
                           pbr.baseColorFactor[3]};
        }
        m.metallic = static_cast<float>(pbr.metallicFactor);
        m.roughness = static_cast<float>(pbr.roughnessFactor);
        m.material = std::make_shared<Material>(m_Out.m_Path + "#" + m.name);
        // The renderer has diffuse lighting only: metal and roughness draw as plain lit. Lamps
        // and signs (KHR_materials_unlit) show their own colour, as if they glowed.
        const bool unlit = src.extensions.count("KHR_materials_unlit") != 0;
        // The shader name is put together from two parts, for example "lit" or "unlit
        // transparent".
        const std::string transparent = src.alphaMode == "BLEND" ? " transparent" : "";
        m.material->SetShader((unlit ? "unlit" : "lit") + transparent);
        m.material->SetColor(m.baseColor);
        // Without a texture the material draws in its base colour alone; TextureFor has already
        // added a warning if one was named but could not be had.
        if (auto tex = TextureFor(pbr.baseColorTexture.index)) {
            m.material->SetTexture(Material::kMainTex, tex);
        }
        m_Out.m_Materials.push_back(std::move(m));
    }
}

bool ModelReader::ReadMeshes(std::string& error) {
    // Merges the triangle primitives of each glTF mesh into one vertex list and one index list.
    for (const tinygltf::Mesh& src : m_Doc.meshes) {
        ModelMesh mesh;
        mesh.id = NextMeshId();
        // These buffers are reused from one primitive to the next. When a primitive has no normals
        // or UVs, nrm and uv still hold the previous one's, so they may be read only where n >= 0
        // or t >= 0.
        std::vector<float> pos, nrm, uv;
        std::vector<uint32_t> idx;
        for (const tinygltf::Primitive& prim : src.primitives) {
            // A mode of -1 is one left unset, which glTF defines as triangles.
            if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) {
                continue;  // points and lines have no place on the field
            }
            auto attr = [&](const char* name) {
                auto it = prim.attributes.find(name);
                return it == prim.attributes.end() ? -1 : it->second;
            };
            const int p = attr("POSITION");
            if (p < 0) {
                error = "mesh " + src.name + " has a primitive without positions";
                return false;
            }
            if (!ReadFloats(m_Doc, p, 3, pos, error)) {
                error = "mesh " + src.name + ": " + error;
                return false;
            }
            const size_t count = pos.size() / 3;
            const int n = attr("NORMAL");
            const int t = attr("TEXCOORD_0");
            if ((n >= 0 && !ReadFloats(m_Doc, n, 3, nrm, error)) ||
                (t >= 0 && !ReadFloats(m_Doc, t, 2, uv, error)) ||
                !ReadIndices(m_Doc, prim.indices, count, idx, error)) {
                error = "mesh " + src.name + ": " + error;
                return false;
            }
            // The vertex loop below indexes all three arrays with the same v, so their element
            // counts must be equal.
            if ((n >= 0 && nrm.size() != count * 3) || (t >= 0 && uv.size() != count * 2)) {
                error = "mesh " + src.name + ": its attributes differ in length";
                return false;
            }
            // Indices count from the primitive's first vertex. If earlier primitives left 24
            // vertices, this one's index 5 becomes 29.
            const uint32_t base = static_cast<uint32_t>(mesh.data.vertices.size());
            for (size_t v = 0; v < count; ++v) {
                MeshVertex mv;
                mv.position = Mirror(glm::vec3(pos[v * 3], pos[v * 3 + 1], pos[v * 3 + 2]));
                mv.normal = n >= 0 ? Mirror(glm::vec3(nrm[v * 3], nrm[v * 3 + 1], nrm[v * 3 + 2]))
                                   : glm::vec3(0.0f);
                // glTF's v runs down the image; ours runs up.
                mv.uv = t >= 0 ? glm::vec2(uv[v * 2], 1.0f - uv[v * 2 + 1]) : glm::vec2(0.0f);
                mesh.data.vertices.push_back(mv);
            }
            // The mirror turns the winding; swapping two corners turns it back.
            for (size_t k = 0; k + 2 < idx.size(); k += 3) {
                mesh.data.indices.push_back(base + idx[k]);
                mesh.data.indices.push_back(base + idx[k + 2]);
                mesh.data.indices.push_back(base + idx[k + 1]);
            }
            if (n < 0) {  // face normals, summed at shared corners
                for (size_t k = 0; k + 2 < idx.size(); k += 3) {
                    // The corners are taken in the swapped order stored above. Mirroring flips a
                    // cross product and the swap flips it back, so the normal points to the same
                    // side as in the source.
                    MeshVertex* c[3] = {&mesh.data.vertices[base + idx[k]],
                                        &mesh.data.vertices[base + idx[k + 2]],
                                        &mesh.data.vertices[base + idx[k + 1]]};
                    // The cross product is left unnormalised: its length is twice the triangle's
                    // area, so larger faces weigh more in the sum at a shared corner.
                    const glm::vec3 f = glm::cross(c[1]->position - c[0]->position,
                                                   c[2]->position - c[0]->position);
                    for (MeshVertex* v : c) {
                        v->normal += f;
                    }
                }
                // Starts at base so that normals of earlier primitives are left alone.
                for (size_t v = base; v < mesh.data.vertices.size(); ++v) {
                    glm::vec3& nv = mesh.data.vertices[v].normal;
                    // A vertex used by no triangle, or only by ones without area, sums to zero.
                    // Normalising that would divide by zero, so it gets straight up instead.
                    nv = glm::length(nv) > 0.0f ? glm::normalize(nv) : glm::vec3(0, 1, 0);
                }
            }
            // A merged mesh has a single material: the first primitive with a valid one decides
            // for the whole mesh.
            if (mesh.material < 0 && prim.material >= 0 &&
                prim.material < static_cast<int>(m_Out.m_Materials.size())) {
                mesh.material = prim.material;
            }
        }
        // Added even when it ended up empty, because nodes refer to meshes by position.
        m_Out.m_Meshes.push_back(std::move(mesh));
    }
    // One mesh with triangles is enough. With none at all the load fails, and Model::Load then
    // gives the empty model that a box stands in for.
    bool any = false;
    for (const ModelMesh& m : m_Out.m_Meshes) {
        any = any || !m.data.indices.empty();
    }
    if (!any) {
        error = "it has no meshes";
        return false;
    }
    return true;
}

void ModelReader::ReadAnimations() {
    for (const tinygltf::Animation& src : m_Doc.animations) {
        ModelAnimation anim;
        anim.name = src.name;
        for (const tinygltf::AnimationChannel& ch : src.channels) {
            // A bad channel costs only itself; the animation is kept with the channels that
            // remain.
            if (ch.sampler < 0 || ch.sampler >= static_cast<int>(src.samplers.size()) ||
                ch.target_node < 0 || ch.target_node >= static_cast<int>(m_Out.m_Nodes.size())) {
                m_Out.m_Warnings.push_back("animation " + src.name + " has a broken channel");
                continue;
            }
            const tinygltf::AnimationSampler& s = src.samplers[static_cast<size_t>(ch.sampler)];
            const bool rotation = ch.target_path == "rotation";
            const int comps = rotation ? 4 : 3;
            if (!rotation && ch.target_path != "translation" && ch.target_path != "scale") {
                continue;  // morph weights: the engine has no morphs
            }
            std::vector<float> times, values;
            std::string error;
            if (!ReadFloats(m_Doc, s.input, 1, times, error) ||
                !ReadFloats(m_Doc, s.output, comps, values, error)) {
                m_Out.m_Warnings.push_back("animation " + src.name + ": " + error);
                continue;
            }
            // Cubic splines keep in-tangent, value, out-tangent per key: take the value.
            const bool cubic = s.interpolation == "CUBICSPLINE";
            const size_t per = cubic ? 3 : 1;
            // Ten translation keys need 30 floats, or 90 as cubic splines. The check keeps the
            // pointer into `values` below within range.
            if (times.empty() || values.size() != times.size() * per * static_cast<size_t>(comps)) {
                m_Out.m_Warnings.push_back("animation " + src.name +
                                           " has keys and values that "
                                           "do not pair up");
                continue;
            }
            ModelAnimation::Channel out;
            out.node = ch.target_node;
            out.curve.property = rotation                    ? CurveProperty::Rotation
                                 : ch.target_path == "scale" ? CurveProperty::Scale
                                                             : CurveProperty::Position;
            // Cubic splines play as linear between their key values, since the tangents are not
            // kept.
            out.curve.interp = s.interpolation == "STEP" ? CurveInterp::Step : CurveInterp::Linear;
            glm::vec3 lastEuler(0.0f);
            for (size_t k = 0; k < times.size(); ++k) {
                // Skips the in-tangent of a cubic key: for translation key 2 the value starts at
                // float (2 * 3 + 1) * 3 = 21.
                const float* v = &values[(k * per + (cubic ? 1 : 0)) * static_cast<size_t>(comps)];
                ClipKey key;
                key.time = times[k];
                if (rotation) {
                    glm::vec3 e =
                        Transform::EulerFromQuat(Mirror(glm::quat(v[3], v[0], v[1], v[2])));
                    // Keep each angle within half a turn of the key before, so a turn through
                    // 180 degrees does not spin the long way round.
                    for (int c = 0; k > 0 && c < 3; ++c) {
                        // After a key at 170 degrees, -170 becomes 190, a step of 20 instead of
                        // -340. lastEuler keeps the adjusted angle, so full turns add up over the
                        // keys.
                        while (e[c] - lastEuler[c] > 180.0f) {
                            e[c] -= 360.0f;
                        }
                        while (e[c] - lastEuler[c] < -180.0f) {
                            e[c] += 360.0f;
                        }
                    }
                    lastEuler = e;
                    key.value = glm::vec4(e, 0.0f);
                } else {
                    glm::vec3 e(v[0], v[1], v[2]);
                    // Positions are mirrored as in ReadNodes, so a moving node stays in the same
                    // space as its rest pose; scale is copied as it is.
                    key.value = glm::vec4(
                        out.curve.property == CurveProperty::Position ? Mirror(e) : e, 0.0f);
                }
                // The animation lasts until the latest key of the channels that were kept.
                anim.length = std::max(anim.length, key.time);
                out.curve.keys.push_back(key);
            }
            anim.channels.push_back(std::move(out));
        }
        m_Out.m_Animations.push_back(std::move(anim));
    }
}

}  // namespace engine
