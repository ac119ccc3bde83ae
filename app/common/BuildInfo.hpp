// BuildInfo: this build's version (the project's, set once in CMake) and the commit its
// sources were at, for --version and the log.
#pragma once

#include <string>
#include <string_view>

namespace lotfill {

struct BuildInfo {
  static std::string_view Version();
  // `git describe` of the sources when built ("-dirty" when they had changes), or "unknown"
  // for sources outside a git checkout.
  static std::string_view Commit();
  // "<program> <version> (commit <commit>)"
  static std::string VersionLine(std::string_view program);
};

}  // namespace lotfill
