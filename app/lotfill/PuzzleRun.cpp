// Headless level play from the command line.
#include "app/lotfill/PuzzleRun.hpp"

#include "content/levels/LevelFile.hpp"
#include "content/levels/Replay.hpp"
#include "content/scenes/LevelRun.hpp"

#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Screen.hpp"
#include "engine/platform/headless/HeadlessPlatform.hpp"

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

namespace lotfill {
namespace {

// Frames allowed per swipe when no budget is given: ample for the longest move and settle.
constexpr double SECONDS_PER_SWIPE = 20.0;
constexpr double SECONDS_WITHOUT_SWIPES = 5.0;

}  // namespace

int RunPuzzle(const PuzzleRunOptions& options) {
  content::LevelFile level;
  content::Replay replay;
  try {
    level = content::LevelFile::Read(options.level);
    if (!options.replay.empty()) replay = content::Replay::Read(options.replay);
  } catch (const content::LevelFileError& e) {
    std::fprintf(stderr, "error: %s\n", e.what());
    return 2;
  }

  engine::Application::SetHeadless(true);
  engine::Screen::SetSize(1080, 1920);
  engine::HeadlessPlatform platform(1.0 / options.fps);
  engine::Engine engine(platform);
  const double seconds = SECONDS_WITHOUT_SWIPES + SECONDS_PER_SWIPE * static_cast<double>(replay.swipes.size());
  const long long budget = options.frames > 0 ? options.frames
                                              : static_cast<long long>(std::ceil(seconds * options.fps));
  std::function<void(std::size_t)> trace;
  if (options.trace) {
    trace = [&](std::size_t index) {
      const content::ReplaySwipe& s = replay.swipes[index];
      std::printf("swipe %zu: (%d, %d) %s\n%s", index + 1, s.x, s.y,
                  std::string(OrvelGames::Input::DirectionName(s.direction)).c_str(),
                  content::DescribeVehicles().c_str());
    };
  }
  const content::LevelRunResult result = content::PlayLevel(
      level, replay, [&] { engine.Step(platform.NextFrameDelta()); }, budget, trace);
  if (!result.error.empty()) engine::Log::Error("{}: {}", options.replay, result.error);
  std::printf("%s\n", content::ResultLine(result).c_str());
  return 0;
}

}  // namespace lotfill
