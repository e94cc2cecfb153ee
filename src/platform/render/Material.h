#pragma once
// How a renderer draws: a shader name, a colour ("_Color") and named textures, each with an
// offset and a scale ("_MainTex" is the main one).
//
// Content, assets/materials/<name>.json ("Materials/monhit" and "monhit" both name
// materials/monhit.json):
//   {"shader": "unlit", "color": [1, 0.3, 0.3, 1],
//    "textures": {"_MainTex": {"texture": "house/rail", "offset": [0, 0], "scale": [1, 1]}}}
// or the short form "mainTexture": "house/rail".
//
// A loaded material is shared by every renderer that names it; changing it changes them all
// (renderers make an instance of their own when asked, see MeshRenderer). A missing or
// malformed file is reported once and gives a plain white material. Main thread only.
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/Texture.h"

namespace engine {

class Material {
public:
    static constexpr std::string_view kMainTex = "_MainTex";

    static std::shared_ptr<Material> Load(std::string_view path);
    static void ClearCache();
    // The material described by a JSON text; nullptr and `error` when malformed.
    static std::shared_ptr<Material> Parse(std::string_view json, std::string name,
                                           std::string& error);

    explicit Material(std::string name = "Default") : m_Name(std::move(name)) {}
    // A copy that can change on its own ("<name> (Instance)").
    std::shared_ptr<Material> Instance() const;

    const std::string& Name() const { return m_Name; }
    const std::string& Shader() const { return m_Shader; }
    void SetShader(std::string shader) { m_Shader = std::move(shader); }
    const glm::vec4& Color() const { return m_Color; }
    void SetColor(const glm::vec4& c) { m_Color = c; }

    // nullptr when the material has no such texture.
    std::shared_ptr<const Texture> GetTexture(std::string_view name = kMainTex) const;
    void SetTexture(std::string_view name, std::shared_ptr<const Texture> texture);
    // (0, 0) and (1, 1) for a texture never set.
    glm::vec2 GetTextureOffset(std::string_view name = kMainTex) const;
    glm::vec2 GetTextureScale(std::string_view name = kMainTex) const;
    void SetTextureOffset(std::string_view name, const glm::vec2& offset);
    void SetTextureScale(std::string_view name, const glm::vec2& scale);
    bool HasTexture(std::string_view name) const;

private:
    struct Slot {
        std::shared_ptr<const Texture> texture;
        glm::vec2 offset{0.0f};
        glm::vec2 scale{1.0f};
    };
    Slot& SlotFor(std::string_view name);
    const Slot* FindSlot(std::string_view name) const;

    std::string m_Name;
    std::string m_Shader = "unlit";
    glm::vec4 m_Color{1.0f};
    std::map<std::string, Slot, std::less<>> m_Slots;
};

}  // namespace engine
