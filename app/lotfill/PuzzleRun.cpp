// Headless level play from the command line.
#include "app/lotfill/PuzzleRun.hpp"

#include "content/levels/LevelFile.hpp"
#include "content/levels/LevelModel.hpp"
#include "content/levels/Replay.hpp"
#include "content/scenes/LevelRun.hpp"

#include "game/assist/LiveBoard.hpp"
#include "game/solver/Solver.hpp"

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

std::string SwipeText(const OrvelGames::Solver::Swipe& s) {
  return "(" + std::to_string(s.x) + ", " + std::to_string(s.y) + ") " +
         std::string(OrvelGames::Input::DirectionName(s.direction));
}

// Solves from the level's initial state, so the swipes of a replay have no effect on the answer.
void PrintSolution(const content::LevelFile& level) {
  using OrvelGames::Solver::Verdict;
  const auto model = content::ModelOf(level);
  auto result = OrvelGames::Solver::Solve(model, model.Initial(), OrvelGames::Solver::Search::Minimal, {.maxStates = 400'000});
  // The minimal search stops at 400,000 states. Only an Unknown verdict leads to the fast search,
  // whose answer may be longer; Unsolvable from the first search is final.
  if (result.verdict == Verdict::Unknown) result = OrvelGames::Solver::Solve(model, model.Initial(), OrvelGames::Solver::Search::Fast);
  if (result.verdict == Verdict::Unsolvable) {
    std::printf("solution: none (no fill is reachable)\n");
  } else if (result.verdict == Verdict::Unknown) {
    std::printf("solution: unknown (the search ran out of room)\n");
  } else {
    std::printf("solution: %zu swipes%s\n", result.swipes.size(), result.minimal ? " (minimal)" : "");
    for (const auto& swipe : result.swipes) std::printf("%s\n", SwipeText(swipe).c_str());
  }
}

void PrintHint() {
  using OrvelGames::Solver::Verdict;
  // Reads the board as the run left it, so this has to come after PlayLevel, while the engine
  // still exists.
  const auto board = OrvelGames::Assist::LiveBoard::Read();
  if (!board) {
    std::printf("hint: none (no board)\n");
    return;
  }
  // Tested before solving, because a full lot needs no swipe and front() below requires a list
  // that is not empty.
  if (board->model.IsWon(board->state)) {
    std::printf("hint: none (the lot is full)\n");
    return;
  }
  const auto result = OrvelGames::Solver::Solve(board->model, board->state, OrvelGames::Solver::Search::Fast);
  if (result.verdict == Verdict::Solved) {
    std::printf("hint: %s\n", SwipeText(result.swipes.front()).c_str());
  } else if (result.verdict == Verdict::Unsolvable) {
    std::printf("hint: none (stuck: no fill is reachable from this board; restart with R)\n");
  } else {
    std::printf("hint: unknown (the search ran out of room)\n");
  }
}

}  // namespace

int RunPuzzle(const PuzzleRunOptions& options) {
  content::LevelFile level;
  content::Replay replay;
  try {
    // Both files are read before any engine setup, so a malformed one ends with code 2 and no
    // frame played.
    level = content::LevelFile::Read(options.level);
    if (!options.replay.empty()) replay = content::Replay::Read(options.replay);
  } catch (const content::LevelFileError& e) {
    std::fprintf(stderr, "error: %s\n", e.what());
    return 2;
  }

  engine::Application::SetHeadless(true);
  engine::Screen::SetSize(1080, 1920);
  // Each step advances by a fixed 1 / fps seconds, whatever the real time taken. Declared before
  // the engine, the platform is also destroyed after it.
  engine::HeadlessPlatform platform(1.0 / options.fps);
  engine::Engine engine(platform);
  // Three swipes give 5 + 3 * 20 = 65 seconds, or 3900 frames at 60 fps; an empty replay gets 300.
  // A positive options.frames replaces this figure.
  const double seconds = SECONDS_WITHOUT_SWIPES + SECONDS_PER_SWIPE * static_cast<double>(replay.swipes.size());
  const long long budget = options.frames > 0 ? options.frames
                                              : static_cast<long long>(std::ceil(seconds * options.fps));
  // Stays empty without --trace. The lambda holds replay by reference, so replay must outlive the
  // PlayLevel call.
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
  // An error during play is logged, yet the result line still follows and the exit code stays 0.
  if (!result.error.empty()) engine::Log::Error("{}: {}", options.replay, result.error);
  std::printf("%s\n", content::ResultLine(result).c_str());
  if (options.solve) PrintSolution(level);
  if (options.hint) PrintHint();
  return 0;
}

}  // namespace lotfill
