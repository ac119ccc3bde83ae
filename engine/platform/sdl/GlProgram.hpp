// GlProgram: an OpenGL shader program built from vertex and fragment source, with
// uniform locations looked up once by name.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include <epoxy/gl.h>

namespace engine {

class GlProgramCache;

class GlProgram {
 public:
  GlProgram() = default;
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;
  ~GlProgram();

  // Loads the program from `cache` when it has it, or compiles and links it (and hands the
  // result to `cache`); on failure returns false and puts the driver's log in `error`.
  bool Build(std::string_view name, const char* vertexSource, const char* fragmentSource,
             std::string& error, GlProgramCache* cache = nullptr);
  bool Built() const { return program != 0; }
  void Use() const { glUseProgram(program); }
  // -1 for a name the program does not use, which GL then ignores.
  GLint Uniform(const char* uniformName);

 private:
  GLuint program = 0;
  // Looked up by the caller's name as it is: a key built for each look-up would allocate for
  // names past the short-string size, every frame.
  std::map<std::string, GLint, std::less<>> locations;
};

}  // namespace engine
