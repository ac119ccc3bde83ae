// Command-line options of lotfill.
#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/SafeAreaOption.hpp"

namespace lotfill {

struct Options {
  bool headless = false;
  std::int64_t frames = 0;  // 0: run until quit
  double fps = 60.0;        // frames per second of a headless run
  std::string dataDir;
  std::string screenshot;                // PNG file for frame `frames` of a windowed run
  std::optional<engine::Rect> safeArea;  // pixels, origin at the bottom left
  std::string level;   // a level file to play headless
  std::string replay;  // swipes to play on it
  bool trace = false;
};

inline void AddOptions(CLI::App& cli, Options& options) {
  auto* headless =
      cli.add_flag("--headless", options.headless, "Run without a window (null render, audio and haptics)");
  auto* frames = cli.add_option("--frames", options.frames, "Stop after N frames (0: run until quit)")
                     ->check(CLI::NonNegativeNumber);
  cli.add_option("--fps", options.fps, "Frames per second of a headless run")->check(CLI::Range(1.0, 1000.0));
  cli.add_option("--data-dir", options.dataDir, "Directory for the save file and preferences");
  cli.add_option("--screenshot", options.screenshot, "Save frame N of --frames N as a PNG file, then quit")
      ->type_name("FILE")
      ->needs(frames)
      ->excludes(headless);
  cli.add_option_function<std::string>(
         "--safe-area",
         [&options](const std::string& text) {
           std::string error;
           options.safeArea = engine::ParseSafeArea(text, error);
           if (!options.safeArea) throw CLI::ValidationError("--safe-area", error);
         },
         "Simulate a notch: the safe area as x,y,w,h in pixels from the bottom left")
      ->type_name("X,Y,W,H");
  cli.final_callback([&options] {
    if (!options.screenshot.empty() && options.frames < 1)
      throw CLI::ValidationError("--screenshot", "needs --frames N with N of at least 1");
  });
  cli.add_option("--level", options.level, "Play this level file (with --headless)");
  cli.add_option("--replay", options.replay, "Play the swipes of this replay file on the level")
      ->needs("--level");
  cli.add_flag("--trace", options.trace, "Print every vehicle's cells after each swipe of the replay");
}

}  // namespace lotfill
