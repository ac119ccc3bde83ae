// AtomicFile: replaces a file so that a crash never leaves it half written: the bytes go to a
// temporary in the same directory, which is flushed (fsync), renamed over the target, and the
// directory is flushed too.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class AtomicFile {
 public:
  // False (with `error` set) when any step fails; the previous file is then untouched.
  static bool Write(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);
  static std::optional<std::string> Read(const std::filesystem::path& path);

  // Tests: called after the temporary is written and flushed, before the rename. A hook that
  // throws simulates a crash at the worst moment.
  static void SetBeforeRenameHookForTesting(std::function<void(const std::filesystem::path& temporary)> hook);
};

}  // namespace engine
