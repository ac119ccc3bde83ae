// The game's rotating log file in the data directory.
#include "app/lotfill/LogFile.hpp"

#include "app/common/BuildInfo.hpp"
#include "content/ContentDirectory.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"

#include <string>

namespace lotfill {

// Starts file logging in the data directory set at the time of the call, so a change of that path
// has to come first. If the file cannot be opened, the run goes on and the opening lines are still
// logged.
void StartLogFile() {
  const auto file = engine::Application::persistentDataPath() / "lotfill.log";
  std::string error;
  if (!engine::Log::OpenFile(file, LOG_FILE_BYTES, 1, error)) {
    engine::Log::Warning("No log file: {}", error);
  }
  engine::Log::Info("{}", BuildInfo::VersionLine("Lotfill"));
  engine::Log::Info("Content: {}; data: {}", content::ContentDirectory::Path().string(),
                    engine::Application::persistentDataPath().string());
}

}  // namespace lotfill
