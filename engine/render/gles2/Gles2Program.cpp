#include "engine/render/gles2/Gles2Program.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace engine {
namespace {

constexpr const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform vec4 u_pixelsToClip; // scale x, scale y, offset x, offset y
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_Position = vec4(a_position * u_pixelsToClip.xy + u_pixelsToClip.zw, 0.0, 1.0);
    v_texCoord = a_texCoord;
    v_color = a_color;
}
)";

// Texture coordinates of large atlases need more than mediump's 11 bits to hit the right texel.
constexpr const char* kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    std::vector<char> text(std::size_t(std::max(length, 1)), '\0');
    if (isProgram) {
        glGetProgramInfoLog(object, GLsizei(text.size()), nullptr, text.data());
    } else {
        glGetShaderInfoLog(object, GLsizei(text.size()), nullptr, text.data());
    }
    return text.data();
}

GLuint compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        log("GLES 2: the %s shader does not compile: %s", kind == GL_VERTEX_SHADER ? "vertex" : "fragment",
            infoLog(shader, false).c_str());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

Gles2Program::~Gles2Program() {
    if (program_) {
        glDeleteProgram(program_);
    }
}

bool Gles2Program::use(int targetWidth, int targetHeight) {
    if (!program_ && !failed_ && !build()) {
        failed_ = true; // one log line, not one a frame
    }
    if (!program_) {
        return false;
    }
    glUseProgram(program_);
    // x: 0..width -> -1..1; y: 0..height (top first) -> 1..-1.
    glUniform4f(pixelsToClip_, 2.0f / float(targetWidth), -2.0f / float(targetHeight), -1.0f, 1.0f);
    return true;
}

void Gles2Program::forget() {
    program_ = 0;
    pixelsToClip_ = -1;
    failed_ = false;
}

bool Gles2Program::build() {
    const GLuint vertex = compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!vertex || !fragment) {
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glBindAttribLocation(program, kPosition, "a_position");
    glBindAttribLocation(program, kTexCoord, "a_texCoord");
    glBindAttribLocation(program, kColor, "a_color");
    glLinkProgram(program);
    // Attached shaders live as long as the program; flagged now, they go with it.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        log("GLES 2: the shader program does not link: %s", infoLog(program, true).c_str());
        glDeleteProgram(program);
        return false;
    }
    program_ = program;
    pixelsToClip_ = glGetUniformLocation(program, "u_pixelsToClip");
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "u_texture"), 0);
    return true;
}

} // namespace engine
