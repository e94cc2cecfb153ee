/*
 * Loads glTF models through a cache keyed by resolved file path and answers lookups of their
 * nodes, meshes, materials and clips. Load picks the file, tries the cache, and otherwise has
 * Parse decode the bytes with tinygltf and pass the document to ModelReader, which fills the
 * Model. A failed load becomes an empty model with an error text and is cached like a good one, so
 * callers get a model either way. Lookups by node go through FindNode, where the first match in
 * node order wins.
 */
#include "platform/render/Model.h"

#include "platform/render/GltfDocument.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/render/AssetCache.h"
#include "platform/render/ModelReader.h"
#include "platform/storage/Resources.h"

namespace engine {
namespace {

// A function-local static is built on first use, so a Load during static initialisation elsewhere
// still finds a constructed cache.
AssetCache<const Model>& Cache() {
    static AssetCache<const Model> cache;
    return cache;
}

// Images are kept as the file bytes; the renderer decodes them.
bool KeepImageBytes(tinygltf::Image* image, const int, std::string*, std::string*, int, int,
                    const unsigned char* bytes, int size, void*) {
    // image->image ends up holding the encoded file, not pixels; ModelReader copies it into
    // m_Images, where EmbeddedImage finds it.
    image->image.assign(bytes, bytes + size);
    image->as_is = true;
    return true;
}

// "models/animals", "models/animals.glb" -> ("models/animals", "models/animals.glb").
std::pair<std::string, std::string> ModelFile(std::string_view path) {
    std::string base(path);
    for (const char* ext : {".glb", ".gltf"}) {
        const size_t n = std::strlen(ext);
        if (base.size() > n && base.compare(base.size() - n, n, ext) == 0) {
            std::string file = base;
            base.erase(base.size() - n);
            return {base, file};
        }
    }
    // Without an extension .glb wins, and .gltf is taken only when it exists and .glb does not.
    // When neither exists the name ends in .glb, which is what the "missing" message shows.
    return {base, Resources::Exists(base + ".glb") || !Resources::Exists(base + ".gltf")
                      ? base + ".glb"
                      : base + ".gltf"};
}

}  // namespace

std::shared_ptr<Model> Model::Parse(std::string_view bytes, std::string path, std::string& error) {
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(&KeepImageBytes, nullptr);
    tinygltf::Model doc;
    std::string err, warn;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto size = static_cast<unsigned int>(bytes.size());
    bool ok;
    // Binary glTF opens with the four bytes "glTF"; other content is parsed as JSON text, whatever
    // the file's extension.
    if (bytes.size() >= 4 && bytes.compare(0, 4, "glTF") == 0) {
        ok = loader.LoadBinaryFromMemory(&doc, &err, &warn, data, size, "");
    } else {
        ok = loader.LoadASCIIFromString(&doc, &err, &warn, bytes.data(), size, "");
    }
    if (!ok) {
        while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) {
            err.pop_back();
        }
        error = "it is not a readable glTF file (" + (err.empty() ? "unknown" : err) + ")";
        return nullptr;
    }
    auto model = std::make_shared<Model>();
    // The path has to be set before the reader runs, because material and texture names are built
    // from it.
    model->m_Path = std::move(path);
    ModelReader reader(doc, *model);
    if (!reader.Read(error)) {
        return nullptr;
    }
    return model;
}

std::shared_ptr<const Model> Model::Load(std::string_view path) {
    const auto [base, file] = ModelFile(path);
    // "models/animals" and "models/animals.glb" lead to the same file and so share one entry.
    const std::string key = Resources::Resolve(file).string();
    if (std::shared_ptr<const Model> known; Cache().Find(key, known) && known) {
        return known;
    }
    std::shared_ptr<Model> model;
    std::string error;
    if (auto bytes = Resources::LoadBytes(file)) {
        model = Parse(*bytes, base, error);
    } else {
        error = "it is missing";
    }
    if (!model) {
        std::fprintf(stderr, "render: model %s cannot be used: %s; a box stands in for it\n",
                     file.c_str(), error.c_str());
        model = std::make_shared<Model>();
        model->m_Path = base;
        // The text is never empty here, and that is what makes IsValid() false.
        model->m_Error = file + ": " + error;
    }
    for (const std::string& w : model->m_Warnings) {
        std::fprintf(stderr, "render: model %s: %s\n", file.c_str(), w.c_str());
    }
    Cache().Insert(key, model);
    return model;
}

void Model::ClearCache() {
    Cache().Clear();
}

std::optional<std::pair<std::string, std::string>> Model::SplitMeshRef(std::string_view ref) {
    const size_t hash = ref.find('#');
    // Both sides must be non-empty, so "#Panda" and "models/animals#" are refused. The split is at
    // the first '#'.
    if (hash == std::string_view::npos || hash == 0 || hash + 1 >= ref.size()) {
        return std::nullopt;
    }
    return std::make_pair(std::string(ref.substr(0, hash)), std::string(ref.substr(hash + 1)));
}

std::optional<std::string_view> Model::EmbeddedImage(std::string_view texturePath) {
    const size_t mark = texturePath.find(".glb#image");
    if (mark == std::string_view::npos) {
        return std::nullopt;
    }
    // 10 is the length of ".glb#image": "models/animals.glb#image12" loads "models/animals" and
    // takes image 12. At most six digits are accepted, which keeps the index far from overflowing.
    const std::string_view digits = texturePath.substr(mark + 10);
    size_t index = 0;
    if (digits.empty() || digits.size() > 6) {
        return std::nullopt;
    }
    for (char c : digits) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        index = index * 10 + static_cast<size_t>(c - '0');
    }
    const auto model = Load(texturePath.substr(0, mark));
    if (index >= model->m_Images.size() || model->m_Images[index].empty()) {
        return std::nullopt;
    }
    // The view points into the model's own storage, which the cache keeps alive after the local
    // pointer is gone. Don't hold it across ClearCache.
    return std::string_view(model->m_Images[index]);
}

int Model::FindNode(std::string_view pathOrName) const {
    // A '/' switches to comparing full paths from a top node; a bare name matches a node at any
    // depth.
    const bool isPath = pathOrName.find('/') != std::string_view::npos;
    for (size_t i = 0; i < m_Nodes.size(); ++i) {
        if (isPath ? NodePath(static_cast<int>(i)) == pathOrName : m_Nodes[i].name == pathOrName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string Model::NodePath(int node) const {
    std::string path;
    // The climb ends because ModelReader refuses node trees with a cycle.
    for (int n = node; n >= 0 && n < static_cast<int>(m_Nodes.size());
         n = m_Nodes[static_cast<size_t>(n)].parent) {
        const std::string& name = m_Nodes[static_cast<size_t>(n)].name;
        path = path.empty() ? name : name + "/" + path;
    }
    return path;
}

const ModelMesh* Model::MeshOf(std::string_view node) const {
    const int n = FindNode(node);
    if (n < 0) {
        return nullptr;
    }
    const int mesh = m_Nodes[static_cast<size_t>(n)].mesh;
    return mesh >= 0 && mesh < static_cast<int>(m_Meshes.size())
               ? &m_Meshes[static_cast<size_t>(mesh)]
               : nullptr;
}

std::shared_ptr<Material> Model::MaterialOf(std::string_view node) const {
    const ModelMesh* mesh = MeshOf(node);
    if (!mesh || mesh->material < 0 || mesh->material >= static_cast<int>(m_Materials.size())) {
        return nullptr;
    }
    return m_Materials[static_cast<size_t>(mesh->material)].material;
}

bool Model::ClipCurves(std::string_view animation, std::string_view root,
                       std::vector<ClipCurve>& curves, float& length) const {
    const int top = FindNode(root);
    if (top < 0) {
        return false;
    }
    for (const ModelAnimation& anim : m_Animations) {
        if (anim.name != animation) {
            continue;
        }
        // The outputs are written only once both root and animation are found, so a false return
        // leaves them untouched.
        curves.clear();
        length = anim.length;
        for (const ModelAnimation::Channel& ch : anim.channels) {
            std::string path;
            int n = ch.node;
            // Climbs from the channel's node to the root, putting each name in front. With root
            // "Panda", a channel on its child "hat" gets "hat" and one on Panda itself gets "". A
            // node outside the root climbs to -1 and is skipped.
            while (n >= 0 && n != top) {
                const std::string& name = m_Nodes[static_cast<size_t>(n)].name;
                path = path.empty() ? name : name + "/" + path;
                n = m_Nodes[static_cast<size_t>(n)].parent;
            }
            if (n != top) {
                continue;
            }
            // The curve is copied since the model is shared and the path depends on the root asked
            // for.
            ClipCurve curve = ch.curve;
            curve.path = path;
            curves.push_back(std::move(curve));
        }
        return true;
    }
    return false;
}

}  // namespace engine
