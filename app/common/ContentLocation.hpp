// ContentLocation: finds the content folder a program plays from. In order: the folder given
// on the command line (--content-dir); the installed layout, a fixed path relative to the
// executable (bin/../share/lotfill); for a program of the build tree, the source tree's content.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace lotfill {

class ContentLocation {
 public:
  // The running program, resolved through /proc/self/exe; empty when that cannot be read.
  static std::filesystem::path ExecutablePath();
  // Where an installed `executable` keeps its content.
  static std::filesystem::path Installed(const std::filesystem::path& executable);
  // The folder to use, or none with `error` naming the folder and what is wrong with it.
  static std::optional<std::filesystem::path> Find(const std::string& option,
                                                    const std::filesystem::path& executable,
                                                    std::string& error);
  // Find for the running program, made the content directory; false with `error` set.
  static bool Use(const std::string& option, std::string& error);
};

}  // namespace lotfill
