/*
 * Builds the lit and unlit programs from one pair of sources and feeds them their uniforms. Build
 * looks up the uniform locations once and keeps them beside the program. Begin puts one program in
 * use, remembers its entry in m_Current and uploads the camera and, for lit, the light.
 * SetMaterial then writes through that entry, so it belongs after Begin, with no other program put
 * in use between them.
 */
#include "platform/gl/GlShaders.h"

#include <glm/gtc/type_ptr.hpp>

namespace engine {
namespace {

// GLSL 3.30 core and GLSL ES 3.00 alike: fixed input locations, one declared output, no
// built-ins either of them lacks.
constexpr const char* kVertex = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_Uv;
layout(location = 3) in mat4 a_Model;
layout(location = 7) in vec4 a_Colour;
layout(location = 8) in vec4 a_UvRect;
uniform mat4 u_ViewProjection;
uniform vec4 u_MainTexST;
out vec3 v_Normal;
out vec2 v_Uv;
out vec4 v_Colour;
void main() {
    // Normals by the cofactor matrix (the inverse transpose times the determinant): exact for
    // any model matrix, a turning model under an unevenly scaled parent too, where R * S^-1
    // is not. The fragment stage normalizes; the determinant's sign keeps a mirrored model's
    // normals pointing out.
    vec3 m0 = a_Model[0].xyz;
    vec3 m1 = a_Model[1].xyz;
    vec3 m2 = a_Model[2].xyz;
    float mirrored = dot(m0, cross(m1, m2)) < 0.0 ? -1.0 : 1.0;
    v_Normal = mat3(cross(m1, m2), cross(m2, m0), cross(m0, m1)) * a_Normal * mirrored;
    v_Uv = (a_Uv * a_UvRect.xy + a_UvRect.zw) * u_MainTexST.xy + u_MainTexST.zw;
    v_Colour = a_Colour;
    gl_Position = u_ViewProjection * (a_Model * vec4(a_Position, 1.0));
}
)";

// With the default light, a lit face square to the light has its red multiplied by 0.5 + 0.7 =
// 1.2, and one turned away by 0.5. The alpha cut of 0.004 lies just above 1/255 (about 0.0039), so
// an alpha of 1 in 255 is dropped as well.
constexpr const char* kFragment = R"(
in vec3 v_Normal;
in vec2 v_Uv;
in vec4 v_Colour;
uniform sampler2D u_MainTex;
uniform vec4 u_Tint;
#ifdef LIT
uniform vec3 u_LightDirection;
uniform vec3 u_LightColour;
uniform vec3 u_Ambient;
#endif
layout(location = 0) out vec4 o_Colour;
void main() {
    vec4 albedo = texture(u_MainTex, v_Uv) * v_Colour * u_Tint;
#ifdef LIT
    float diffuse = max(dot(normalize(v_Normal), u_LightDirection), 0.0);
    albedo.rgb *= u_Ambient + u_LightColour * diffuse;
#endif
    // Fully clear texels (around glyphs, sprite borders) must not write depth.
    if (albedo.a < 0.004) {
        discard;
    }
    o_Colour = albedo;
}
)";

}  // namespace

// The light uniforms are declared only under LIT; Begin uses their locations for the lit program
// alone.
GlShaders::Entry GlShaders::Build(const char* name, const char* defines) {
    Entry e;
    e.program = std::make_unique<GlProgram>(name, kVertex, kFragment, defines);
    const GlProgram& p = *e.program;
    e.viewProjection = p.Uniform("u_ViewProjection");
    e.tint = p.Uniform("u_Tint");
    e.mainTex = p.Uniform("u_MainTex");
    e.mainTexST = p.Uniform("u_MainTexST");
    e.lightDirection = p.Uniform("u_LightDirection");
    e.lightColour = p.Uniform("u_LightColour");
    e.ambient = p.Uniform("u_Ambient");
    return e;
}

GlShaders::GlShaders() : m_Unlit(Build("unlit", "")), m_Lit(Build("lit", "#define LIT 1\n")) {}

void GlShaders::Begin(Shading shading, const glm::mat4& viewProjection, const SceneLight& light) {
    const Entry& e = Get(shading);
    m_Current = &e;
    // Has to come before the uploads: glUniform calls write to the program in use.
    e.program->Use();
    glUniformMatrix4fv(e.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform1i(e.mainTex, 0);
    if (shading == Shading::Lit) {
        // The fragment stage takes the dot product with this as a unit vector; the direction must
        // not be zero, which has no normalized form.
        const glm::vec3 dir = glm::normalize(light.directionToLight);
        glUniform3fv(e.lightDirection, 1, glm::value_ptr(dir));
        glUniform3fv(e.lightColour, 1, glm::value_ptr(light.colour));
        glUniform3fv(e.ambient, 1, glm::value_ptr(light.ambient));
    }
    // Uniforms keep their values between uses of a program, so the last material would otherwise
    // carry over to a caller that sets none.
    SetMaterial(glm::vec4(1.0f), glm::vec4(1.0f, 1.0f, 0.0f, 0.0f));
}

void GlShaders::SetMaterial(const glm::vec4& tint, const glm::vec4& mainTexScaleOffset) {
    // Until the first Begin there is no program to write to, and the call does nothing.
    if (!m_Current) {
        return;
    }
    glUniform4fv(m_Current->tint, 1, glm::value_ptr(tint));
    glUniform4fv(m_Current->mainTexST, 1, glm::value_ptr(mainTexScaleOffset));
}

}  // namespace engine
