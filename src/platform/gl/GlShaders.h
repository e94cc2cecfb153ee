#pragma once
// The renderer's two shading models, built from one vertex shader: unlit (texture x colour)
// and lit (the same, shaded by one directional light plus ambient). Per-instance matrix and
// colour come from vertex attributes, so single and instanced draws share the programs.
// Main thread, GL context current; destroy while the context is alive.
#include <glm/glm.hpp>
#include <memory>

#include "platform/gl/GlProgram.h"

namespace engine {

enum class Shading { Unlit, Lit };

struct SceneLight {
    glm::vec3 directionToLight{0.3f, 0.8f, -0.5f};
    // Soft and bright: faces turned away from the light still show their colours.
    glm::vec3 colour{0.7f, 0.7f, 0.66f};
    glm::vec3 ambient{0.5f, 0.5f, 0.55f};
};

class GlShaders {
public:
    GlShaders();

    bool IsValid(Shading shading) const { return Get(shading).program->IsValid(); }
    // Makes the program current with the frame's camera and light; texture unit 0 is the main
    // texture.
    void Begin(Shading shading, const glm::mat4& viewProjection, const SceneLight& light);
    // Material values of the current program: tint and the main texture's scale (xy) and
    // offset (zw).
    void SetMaterial(const glm::vec4& tint, const glm::vec4& mainTexScaleOffset);

private:
    struct Entry {
        std::unique_ptr<GlProgram> program;
        GLint viewProjection = -1;
        GLint tint = -1;
        GLint mainTex = -1;
        GLint mainTexST = -1;
        GLint lightDirection = -1;
        GLint lightColour = -1;
        GLint ambient = -1;
    };
    static Entry Build(const char* name, const char* defines);
    const Entry& Get(Shading s) const { return s == Shading::Lit ? m_Lit : m_Unlit; }

    Entry m_Unlit;
    Entry m_Lit;
    const Entry* m_Current = nullptr;
};

}  // namespace engine
