#pragma once
// Turns a parsed glTF document into a Model: reads accessors with bounds checks (a damaged file
// gives an error, never a read past its buffers), mirrors z into content space, merges each
// mesh's triangle primitives and resolves textures. Used by Model::Parse only.
#include <string>
#include <string_view>

#include "platform/render/Model.h"

namespace tinygltf {
class Model;
}

namespace engine {

class ModelReader {
public:
    ModelReader(const tinygltf::Model& doc, Model& out) : m_Doc(doc), m_Out(out) {}
    // False with `error` set when the document cannot make a model.
    bool Read(std::string& error);

private:
    bool ReadNodes(std::string& error);
    bool ReadMeshes(std::string& error);
    void ReadMaterials();
    void ReadAnimations();
    std::shared_ptr<const Texture> TextureFor(int textureIndex);

    const tinygltf::Model& m_Doc;
    Model& m_Out;
};

}  // namespace engine
