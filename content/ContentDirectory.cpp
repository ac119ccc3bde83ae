// The content folder in use, and the check that a folder holds content.
#include "content/ContentDirectory.hpp"

#include <array>
#include <system_error>

namespace content {
namespace {

std::filesystem::path& current() {
  static std::filesystem::path folder = ContentDirectory::SourceTree();
  return folder;
}

// Files every content folder has; their absence means a wrong or incomplete folder.
constexpr std::array<const char*, 2> kRequired = {"levels/list.json", "assets/AppSettings.json"};

}  // namespace

const std::filesystem::path& ContentDirectory::Path() { return current(); }
void ContentDirectory::Set(std::filesystem::path folder) { current() = std::move(folder); }
std::filesystem::path ContentDirectory::SourceTree() { return LOTFILL_CONTENT_DIR; }

std::string ContentDirectory::Problem(const std::filesystem::path& folder) {
  std::error_code error;
  if (!std::filesystem::exists(folder, error)) return "does not exist";
  if (!std::filesystem::is_directory(folder, error)) return "is not a folder";
  for (const char* file : kRequired) {
    if (!std::filesystem::is_regular_file(folder / file, error)) return std::string("has no ") + file;
  }
  return {};
}

}  // namespace content
