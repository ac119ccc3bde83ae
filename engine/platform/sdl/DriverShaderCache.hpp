// DriverShaderCache: where a Mesa driver keeps its on-disk shader cache, found from the
// environment as the driver finds it, and the identity of the cache standing there, read
// with stat only: nothing in it is opened or written. A cache that was cleared and made
// again, or one in another place, has another identity.
//
//   off    MESA_SHADER_CACHE_DISABLE true (MESA_GLSL_CACHE_DISABLE when that is unset), or
//          a process whose effective user is not its real one
//   place  $MESA_SHADER_CACHE_DIR (MESA_GLSL_CACHE_DIR when unset), else $XDG_CACHE_HOME,
//          else $HOME/.cache, else the user's home from the password database; each followed
//          by "mesa_shader_cache"
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace engine {

struct DriverShaderCache {
  enum class State {
    Off,      // the driver keeps no cache
    Missing,  // nothing stands where the driver keeps it
    Present,
  };
  State state = State::Missing;
  std::filesystem::path directory{};  // empty when off
  std::string identity{};             // device, inode and birth of the cache; empty unless present

  // Looks a variable up; null when it is unset.
  using Environment = std::function<const char*(const char*)>;
  static DriverShaderCache Find(const Environment& environment);
  static DriverShaderCache Find();  // from the process's own environment
};

}  // namespace engine
