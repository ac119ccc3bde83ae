// GlProgram: compile, link and uniform look-up.
#include "engine/platform/sdl/GlProgram.hpp"

#include "engine/platform/sdl/GlProgramCache.hpp"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

// Turns shader sources into a linked program, or takes a ready one from the cache, and remembers
// uniform locations by name. Build compiles both stages, links them and offers the result to the
// cache; each failure deletes what was made and returns the driver's log in `error`. The log
// buffers hold at least one zeroed character, so an empty log still reads as an empty string.
std::string ShaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
  glGetShaderInfoLog(shader, length, nullptr, log.data());
  return log.data();
}

GLuint Compile(GLenum stage, const char* source, std::string& error) {
  const GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    error = ShaderLog(shader);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlProgram::~GlProgram() {
  if (program) glDeleteProgram(program);
}

bool GlProgram::Build(std::string_view name, const char* vertexSource,
                      const char* fragmentSource, std::string& error, GlProgramCache* cache) {
  if (cache != nullptr) {
    // A result of 0 counts as a miss and falls through to compiling.
    program = cache->Load(name, vertexSource, fragmentSource);
    if (program != 0) return true;
  }
  std::string log;
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, log);
  if (!vs) {
    error = std::string(name) + " vertex shader: " + log;
    return false;
  }
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, log);
  if (!fs) {
    glDeleteShader(vs);
    error = std::string(name) + " fragment shader: " + log;
    return false;
  }
  program = glCreateProgram();
  // This must come before the link, so that whatever it sets on the program applies to that link.
  if (cache != nullptr) cache->PrepareForStore(program);
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Attached shaders are only marked for deletion here; GL frees them along with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)));
    glGetProgramInfoLog(program, length, nullptr, text.data());
    error = std::string(name) + " link: " + text.data();
    glDeleteProgram(program);
    program = 0;
    return false;
  }
  if (cache != nullptr) cache->Store(name, vertexSource, fragmentSource, program);
  return true;
}

// A name the program does not use gives -1, which is stored too, so the driver is asked once per
// name.
GLint GlProgram::Uniform(const char* uniformName) {
  const auto it = locations.find(std::string_view(uniformName));
  if (it != locations.end()) return it->second;
  const GLint location = glGetUniformLocation(program, uniformName);
  locations.emplace(uniformName, location);
  return location;
}

}  // namespace engine
