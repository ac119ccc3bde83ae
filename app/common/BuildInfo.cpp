// Build information from the header that cmake/BuildInfo.cmake writes at every build.
#include "app/common/BuildInfo.hpp"

#include "lotfill_build_info.h"

#include <fmt/format.h>

namespace lotfill {

std::string_view BuildInfo::Version() { return LOTFILL_VERSION; }
std::string_view BuildInfo::Commit() { return LOTFILL_COMMIT; }

std::string BuildInfo::VersionLine(std::string_view program) {
  return fmt::format("{} {} (commit {})", program, Version(), Commit());
}

}  // namespace lotfill
