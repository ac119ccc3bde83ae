// AtomicFile: replaces a file so that a crash never leaves it half written: the bytes go to a
// temporary in the same directory, which is flushed (fsync), renamed over the target, and the
// directory is flushed too. A symbolic link at the target's name is replaced, never
// written through.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace engine {

class AtomicFile {
 public:
  // False (with `error` set) when any step fails; the previous file is then untouched.
  static bool Write(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);
  static std::optional<std::string> Read(const std::filesystem::path& path);

  // Makes a directory and, when they are missing, its parents. Unlike create_directories it
  // takes no heap memory when only the directory itself is missing.
  static bool MakeDirectory(const std::filesystem::path& directory, std::error_code& error);

  // Whether a file name is one of the temporaries Write makes (".<name>.tmp-XXXXXX").
  static bool IsTemporaryName(std::string_view name);
  // Removes the temporaries that interrupted writes left in the directory; how many.
  static int RemoveStaleTemporaries(const std::filesystem::path& directory);
  // `base`, or the first of "<base>.2", "<base>.3", ... that does not exist yet: where a
  // file set aside goes without replacing one set aside before.
  static std::filesystem::path FreeAsidePath(const std::filesystem::path& base);

  // Tests: called after the temporary is written and flushed, before the rename. A hook that
  // throws simulates a crash at the worst moment.
  static void SetBeforeRenameHookForTesting(std::function<void(const std::filesystem::path& temporary)> hook);
};

}  // namespace engine
