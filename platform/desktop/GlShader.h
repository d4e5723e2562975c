#pragma once
// GlShader: one linked GLSL program with cached uniform locations.
// Sources are written once for both GLSL 3.30 core (desktop) and GLSL ES 3.00
// (a later web build); the version line is prepended here.
#include "platform/desktop/GlApi.h"

#include <string>
#include <unordered_map>

namespace platform {

class GlShader {
public:
    GlShader() = default;
    ~GlShader();
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;

    // Compiles and links; on failure returns false and describes why.
    bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource, std::string* error);
    void Use() const { glUseProgram(m_program); }
    GLint Uniform(const char* name);
    bool valid() const { return m_program != 0; }

private:
    GLuint m_program = 0;
    std::unordered_map<std::string, GLint> m_uniforms;
};

}  // namespace platform
