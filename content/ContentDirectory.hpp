// ContentDirectory: the folder the data assets and levels are read from (assets/, levels/).
// It is the source tree's content until a program sets another (an installed game's share
// folder, or --content-dir).
#pragma once

#include <filesystem>
#include <string>

namespace content {

class ContentDirectory {
 public:
  static const std::filesystem::path& Path();
  static void Set(std::filesystem::path folder);
  // The content folder of the sources this was built from.
  static std::filesystem::path SourceTree();
  // Empty when `folder` holds content; otherwise what is wrong ("does not exist", "has no
  // levels/list.json", ...).
  static std::string Problem(const std::filesystem::path& folder);
};

}  // namespace content
