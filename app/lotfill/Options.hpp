// Command-line options of lotfill.
#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>
#include <string>

namespace lotfill {

struct Options {
  bool headless = false;
  std::int64_t frames = 0;  // 0: run until quit
  double fps = 60.0;        // frames per second of a headless run
  std::string dataDir;
  std::string level;   // a level file to play headless
  std::string replay;  // swipes to play on it
  bool trace = false;
};

inline void AddOptions(CLI::App& cli, Options& options) {
  cli.add_flag("--headless", options.headless, "Run without a window (null render, audio and haptics)");
  cli.add_option("--frames", options.frames, "Stop after N frames (0: run until quit)")->check(CLI::NonNegativeNumber);
  cli.add_option("--fps", options.fps, "Frames per second of a headless run")->check(CLI::Range(1.0, 1000.0));
  cli.add_option("--data-dir", options.dataDir, "Directory for the save file and preferences");
  cli.add_option("--level", options.level, "Play this level file (with --headless)");
  cli.add_option("--replay", options.replay, "Play the swipes of this replay file on the level")
      ->needs("--level");
  cli.add_flag("--trace", options.trace, "Print every vehicle's cells after each swipe of the replay");
}

}  // namespace lotfill
