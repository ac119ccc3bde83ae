// DriverShaderCache: the driver's switches and places, and the cache's identity.
#include "engine/platform/sdl/DriverShaderCache.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace engine {
namespace {

constexpr std::string_view kCacheName = "mesa_shader_cache";

// The driver's reading of a boolean variable: unset or unrecognised keeps the default.
bool Flag(const char* value, bool fallback) {
  if (value == nullptr) return fallback;
  std::string text(value);
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  if (text == "1" || text == "true" || text == "y" || text == "yes") return true;
  if (text == "0" || text == "false" || text == "n" || text == "no") return false;
  return fallback;
}

const char* Set(const DriverShaderCache::Environment& environment, const char* name) {
  const char* value = environment(name);
  return value != nullptr && *value != '\0' ? value : nullptr;
}

std::optional<std::filesystem::path> UserHome() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
      found->pw_dir == nullptr)
    return std::nullopt;
  return std::filesystem::path(found->pw_dir);
}

// Device, inode and, where the file system keeps it, birth time: a directory removed and made
// again may get its inode back, not its birth.
std::optional<std::string> Identity(const std::filesystem::path& path) {
  struct statx info {};
  if (statx(AT_FDCWD, path.c_str(), 0, STATX_INO | STATX_BTIME, &info) != 0) return std::nullopt;
  std::string identity = fmt::format("{}:{}:{}", info.stx_dev_major, info.stx_dev_minor, info.stx_ino);
  if ((info.stx_mask & STATX_BTIME) != 0)
    identity += fmt::format("@{}.{:09}", info.stx_btime.tv_sec, info.stx_btime.tv_nsec);
  return identity;
}

}  // namespace

DriverShaderCache DriverShaderCache::Find(const Environment& environment) {
  const char* disable = Set(environment, "MESA_SHADER_CACHE_DISABLE");
  if (disable == nullptr) disable = Set(environment, "MESA_GLSL_CACHE_DISABLE");
  if (Flag(disable, false) || geteuid() != getuid()) return {.state = State::Off};

  std::optional<std::filesystem::path> base;
  if (const char* dir = Set(environment, "MESA_SHADER_CACHE_DIR")) {
    base = dir;
  } else if (const char* old = Set(environment, "MESA_GLSL_CACHE_DIR")) {
    base = old;
  } else if (const char* xdg = Set(environment, "XDG_CACHE_HOME")) {
    base = xdg;
  } else if (const char* home = Set(environment, "HOME")) {
    base = std::filesystem::path(home) / ".cache";
  } else if (std::optional<std::filesystem::path> user = UserHome()) {
    base = *user / ".cache";
  }
  if (!base) return {.state = State::Missing};
  DriverShaderCache cache{.state = State::Missing, .directory = *base / kCacheName};
  // The index is made with the cache; the directory's identity alone would survive a cache
  // cleared file by file.
  const std::optional<std::string> directory = Identity(cache.directory);
  const std::optional<std::string> index = Identity(cache.directory / "index");
  if (!directory || !index) return cache;
  cache.state = State::Present;
  cache.identity = *directory + " " + *index;
  return cache;
}

DriverShaderCache DriverShaderCache::Find() {
  return Find([](const char* name) { return static_cast<const char*>(std::getenv(name)); });
}

}  // namespace engine
