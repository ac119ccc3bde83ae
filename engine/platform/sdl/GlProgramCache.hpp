// GlProgramCache: linked program binaries kept in a directory, so that a later start loads
// them instead of compiling. An entry is one file per program, named after the program and a
// hash of its key: the driver's vendor, renderer and version and a hash of the program's
// sources. The file repeats the key and carries a checksum of the binary; an entry that is
// missing, truncated, corrupt, made for other sources or another driver, or refused by the
// driver is passed over with one log line, and the caller compiles as usual. New binaries are
// kept in memory until Flush, which hands them to the engine's FileWriter (each written
// atomically on its worker thread), so saving stays off the path to the first frame.
// Needs a current context; off when the directory is empty or the driver offers no binary
// format.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <epoxy/gl.h>

namespace engine {

class GlProgramCache {
 public:
  explicit GlProgramCache(std::filesystem::path directory);

  bool enabled() const { return on; }
  // A linked program made from the entry for these sources, or 0.
  GLuint Load(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource);
  // Set before linking a program that will be stored.
  void PrepareForStore(GLuint program) const;
  // Keeps the linked program's binary for the next Flush.
  void Store(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource, GLuint program);
  // Queues the kept binaries for writing.
  void Flush();

  int loaded() const { return loadedCount; }
  std::filesystem::path EntryPath(std::string_view name, std::string_view vertexSource,
                                  std::string_view fragmentSource) const;

 private:
  std::string Key(std::string_view vertexSource, std::string_view fragmentSource) const;

  std::filesystem::path directory;
  std::string driver;  // vendor, renderer and version, one per line
  bool on = false;
  int loadedCount = 0;
  std::vector<std::pair<std::filesystem::path, std::string>> pending;
};

}  // namespace engine
