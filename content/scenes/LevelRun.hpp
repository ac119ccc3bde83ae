// LevelRun: plays a level with a replay in a running engine and reports how it ended. The
// headless runner, the replay tests and the benchmarks use it.
#pragma once

#include "content/levels/LevelFile.hpp"
#include "content/levels/Replay.hpp"

#include <cstdint>
#include <functional>
#include <string>

namespace content {

struct LevelRunResult {
  bool won = false;
  std::int64_t frames = 0;  // frames run: to the win, or to the end of the replay
  float progress = 0.0f;    // the last fill progress broadcast
  std::string board;        // every vehicle's cells, for comparing runs
  std::string error;        // a replay step that named no vehicle
};

// Loads the puzzle scene and spawns the level in it, calling `step` for the frames that
// takes; the queues have built their vehicles when it returns.
void StartLevel(const LevelFile& level, const std::function<void()>& step);

// Starts the level and plays the replay, calling `step` for every
// frame, until it is won, the replay has ended and the board is calm, or `maxFrames` pass.
// `afterSwipe`, if given, is called with each swipe's index once the board is calm after it.
LevelRunResult PlayLevel(const LevelFile& level, const Replay& replay,
                         const std::function<void()>& step, std::int64_t maxFrames = 200000,
                         std::function<void(std::size_t)> afterSwipe = {});

// Each vehicle as "head@x,y:Dir [ (x,y) ... ]" with its blocks' cells, sorted, one per line.
std::string DescribeVehicles();

// "result: won|not-won frames=F progress=P"
std::string ResultLine(const LevelRunResult& result);

}  // namespace content
