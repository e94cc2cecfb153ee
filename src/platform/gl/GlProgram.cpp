/*
 * Compiles a vertex and a fragment body into one linked program and answers uniform lookups from a
 * cache. Both stages get the same prefix, and m_Program is set only after a successful link, so
 * zero marks a failed compile or link, and the destructor, IsValid and Uniform all go by it.
 */
#include "platform/gl/GlProgram.h"

#include <cstdio>
#include <vector>

namespace engine {
namespace {

std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
            : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the closing zero and is 0 when there is no log; at least one
    // zeroed char keeps data() a valid empty string.
    std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1), '\0');
    program ? glGetProgramInfoLog(object, length, nullptr, log.data())
            : glGetShaderInfoLog(object, length, nullptr, log.data());
    return log.data();
}

}  // namespace

std::string GlProgram::VersionHeader() {
    if (GlIsDesktop()) {
        return "#version 330 core\n";
    }
    return "#version 300 es\nprecision highp float;\nprecision mediump sampler2D;\n";
}

GlProgram::GlProgram(std::string name, std::string_view vertexBody, std::string_view fragmentBody,
                     std::string_view defines)
    : m_Name(std::move(name)) {
    // GLSL wants #version ahead of other code, so the defines come after the header and before the
    // body.
    const std::string header = VersionHeader() + std::string(defines);
    const GLuint vs = Compile(GL_VERTEX_SHADER, header + std::string(vertexBody));
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, header + std::string(fragmentBody));
    // Both stages are compiled before this test, so one run prints the errors of both;
    // glDeleteShader ignores 0.
    if (vs == 0 || fs == 0) {
        glDeleteShader(vs);
        glDeleteShader(fs);
        return;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here and go away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        std::fprintf(stderr, "render: shader '%s' does not link:\n%s\n", m_Name.c_str(),
                     InfoLog(program, true).c_str());
        glDeleteProgram(program);
        return;
    }
    m_Program = program;
}

GlProgram::~GlProgram() {
    if (m_Program != 0) {
        glDeleteProgram(m_Program);
    }
}

GLuint GlProgram::Compile(GLenum stage, std::string_view source) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.data();
    const GLint length = static_cast<GLint>(source.size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        std::fprintf(stderr, "render: %s shader of '%s' does not compile:\n%s\n",
                     stage == GL_VERTEX_SHADER ? "vertex" : "fragment", m_Name.c_str(),
                     InfoLog(shader, false).c_str());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLint GlProgram::Uniform(const char* name) const {
    if (m_Program == 0) {
        return -1;
    }
    auto it = m_Uniforms.find(name);
    if (it == m_Uniforms.end()) {
        // A missing uniform's -1 is cached too, so each name asks the driver once.
        it = m_Uniforms.emplace(name, glGetUniformLocation(m_Program, name)).first;
    }
    return it->second;
}

}  // namespace engine
