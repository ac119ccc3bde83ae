// Content folder look-up for the installed programs and the build tree's.
#include "app/common/ContentLocation.hpp"

#include "content/ContentDirectory.hpp"

#include <fmt/format.h>

#include <system_error>

namespace lotfill {
namespace {

// True when `path` is `folder` or inside it; both are resolved first.
bool IsInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
  // The error_code overloads keep a file system failure from throwing, and a path that cannot be
  // resolved counts as outside. weakly_canonical also accepts a path whose last parts do not
  // exist.
  std::error_code error;
  const auto resolvedPath = std::filesystem::weakly_canonical(path, error);
  if (error) return false;
  const auto resolvedFolder = std::filesystem::weakly_canonical(folder, error);
  if (error) return false;
  // The comparison goes by whole path components, not by characters: /src/build2/game against
  // /src/build gives "../build2/game" and is outside, though the text begins alike. The folder
  // itself gives "." and counts as inside.
  const auto relative = resolvedPath.lexically_relative(resolvedFolder);
  return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

std::filesystem::path ContentLocation::ExecutablePath() {
  std::error_code error;
  auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : path;
}

std::filesystem::path ContentLocation::Installed(const std::filesystem::path& executable) {
  // The ".." is removed from the text alone, without looking at the disk: /opt/game/bin/lotfill
  // leads to /opt/game/share/lotfill.
  return (executable.parent_path() / LOTFILL_INSTALLED_CONTENT).lexically_normal();
}

std::optional<std::filesystem::path> ContentLocation::Find(const std::string& option,
                                                            const std::filesystem::path& executable,
                                                            std::string& error) {
  // A folder given by option is final: when it has a problem the look-up fails instead of going on
  // to the other places, so a mistyped option is not hidden by another folder's content.
  if (!option.empty()) {
    const std::filesystem::path folder(option);
    if (const auto problem = content::ContentDirectory::Problem(folder); !problem.empty()) {
      error = fmt::format("content folder {} (from --content-dir): {}", folder.string(), problem);
      return std::nullopt;
    }
    // Made absolute so that a later change of the working directory cannot redirect a relative
    // option.
    return std::filesystem::absolute(folder);
  }
  const std::filesystem::path installed = Installed(executable);
  std::error_code ignored;
  // Existence alone chooses the installed folder. If it is there but faulty, its problem is
  // reported and the source tree is not tried.
  if (!executable.empty() && std::filesystem::exists(installed, ignored)) {
    if (const auto problem = content::ContentDirectory::Problem(installed); !problem.empty()) {
      error = fmt::format("content folder {}: {}", installed.string(), problem);
      return std::nullopt;
    }
    return installed;
  }
  if (!executable.empty() && IsInside(executable, LOTFILL_BUILD_DIR)) {
    const std::filesystem::path source = content::ContentDirectory::SourceTree();
    if (const auto problem = content::ContentDirectory::Problem(source); !problem.empty()) {
      error = fmt::format("content folder {} (of the source tree): {}", source.string(), problem);
      return std::nullopt;
    }
    return source;
  }
  // Without an executable path there is nothing to join the relative path to, so the message shows
  // it as configured.
  error = fmt::format("no content folder at {}, where the installed game keeps it; give one with --content-dir DIR",
                      executable.empty() ? std::string(LOTFILL_INSTALLED_CONTENT) : installed.string());
  return std::nullopt;
}

bool ContentLocation::Use(const std::string& option, std::string& error) {
  const auto folder = Find(option, ExecutablePath(), error);
  if (!folder) return false;
  // Set is reached only with a folder that passed its check; on failure the current content
  // directory stays as it was.
  content::ContentDirectory::Set(*folder);
  return true;
}

}  // namespace lotfill
