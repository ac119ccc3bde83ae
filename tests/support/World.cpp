// Test world: engine, headless platform, temporary data directory, captured log.
#include "tests/support/World.hpp"

#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Prefs.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/Time.hpp"

#include <cmath>
#include <cstdlib>
#include <string>

namespace engine::testing {

World::World(WorldOptions options) : platformInstance(1.0 / options.fps) {
  if (!options.dataDir.empty()) {
    directory = options.dataDir;
    // An existing directory is no error here, which lets a second World reopen the first one's
    // data.
    std::filesystem::create_directories(directory);
  } else {
    std::string pattern = (std::filesystem::temp_directory_path() / "lotfill-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the path is read back from pattern afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    directory = pattern;
  }
  Application::SetPersistentDataPath(directory);
  Application::SetHeadless(true);
  Application::SetTargetFrameRate(-1);
  Screen::SetSize(1080, 1920);
  Screen::ClearSafeArea();
  Prefs::Reload();
  Log::SetConsoleOutput(std::getenv("LOTFILL_TEST_LOG") != nullptr);
  Log::SetFilter(LogLevel::Info);
  Log::StartCapture();
  Time::SetTimeScale(1.0f);
  // Built last, once the path, screen, log and time settings above are in place.
  engineInstance = std::make_unique<Engine>(platformInstance);
}

World::~World() {
  // The engine goes first, while the log capture and data directory still exist for its shutdown.
  engineInstance.reset();
  Log::StopCapture();
  Prefs::Reload();
  Application::SetPersistentDataPath({});
  if (ownsDirectory) {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(directory, ec);
  }
}

void World::Step(int frames) {
  for (int i = 0; i < frames; ++i) engineInstance->Step(platformInstance.NextFrameDelta());
}

void World::StepSeconds(double seconds) {
  // Rounds up to whole frames. The small subtraction stops a quotient a hair above 30 from
  // becoming 31 frames.
  const int frames = static_cast<int>(std::ceil(seconds / platformInstance.frameDelta() - 1e-9));
  Step(frames);
}

bool World::StepUntil(const std::function<bool()>& predicate, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (predicate()) return true;
    Step();
  }
  // Checks once more, so a condition met by the last step still counts.
  return predicate();
}

}  // namespace engine::testing
