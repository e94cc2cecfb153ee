#pragma once
// A linked GL shader program. Sources are written once for GLSL 3.30 core and GLSL ES 3.00:
// the header (version line and precision) is chosen for the running context. A program that
// fails to compile or link prints the log and stays invalid; draws with it are skipped by the
// renderer rather than crashing.
//
// Vertex inputs use fixed locations (see GlMesh): 0 position, 1 normal, 2 uv, 3-6 the
// instance matrix, 7 the instance colour. Main thread, GL context current; the program must be
// destroyed while its context is alive.
#include "platform/gl/GlApi.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class GlProgram {
public:
    GlProgram(std::string name, std::string_view vertexBody, std::string_view fragmentBody,
              std::string_view defines = {});
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    bool IsValid() const { return m_Program != 0; }
    GLuint Id() const { return m_Program; }
    void Use() const { glUseProgram(m_Program); }
    // -1 for a uniform the program does not have (GL ignores writes to -1).
    GLint Uniform(const char* name) const;

    // "#version 330 core" on desktop GL, "#version 300 es" with precision on GLES.
    static std::string VersionHeader();

private:
    GLuint Compile(GLenum stage, std::string_view source);

    std::string m_Name;
    GLuint m_Program = 0;
    mutable std::unordered_map<std::string, GLint> m_Uniforms;
};

}  // namespace engine
