// Command-line options of lotfill.
#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "app/common/BuildInfo.hpp"
#include "engine/core/SafeAreaOption.hpp"
#include "engine/render/QualitySettings.hpp"

namespace lotfill {

struct Options {
  bool headless = false;
  std::int64_t frames = 0;  // 0: run until quit
  double fps = 60.0;        // frames per second of a headless run
  std::string dataDir;
  std::string contentDir;  // empty: the installed content, or the source tree's for the build tree's game
  std::string screenshot;                // PNG file for frame `frames` of a windowed run
  std::optional<engine::Rect> safeArea;  // pixels, origin at the bottom left
  glm::ivec2 windowSize{540, 960};       // window units
  std::string quality;                   // a quality level name; empty keeps the app settings'
  std::string level;   // a level file to play
  std::string replay;  // swipes to play on it, headless
  bool trace = false;
  bool dev = false;       // the development run: simulated ads, safe areas and the F key
  std::string simDevice;  // a phone whose safe area a development run simulates
  std::string preview;    // a screen to bring up at start (for screenshots)
  bool stats = false;   // the frame statistics overlay
  std::string perfLog;  // a file for a line of statistics per frame
  bool solve = false;  // print the solver's answer for the level
  bool hint = false;   // print the next swipe from where the replay left the board
  int autoplay = 0;    // levels to play headless, 0: none
  std::string scene;  // a scene of its own to open in the window instead of the levels
};

// "WxH" with both sides from 64 to 8192, or none with `error` set.
inline std::optional<glm::ivec2> ParseWindowSize(const std::string& text, std::string& error) {
  const auto x = text.find('x');
  int width = 0;
  int height = 0;
  std::size_t used = 0;
  try {
    if (x == std::string::npos) throw std::invalid_argument("no x");
    width = std::stoi(text.substr(0, x), &used);
    if (used != x) throw std::invalid_argument("width");
    height = std::stoi(text.substr(x + 1), &used);
    if (used != text.size() - x - 1) throw std::invalid_argument("height");
  } catch (const std::exception&) {
    error = "'" + text + "' is not WIDTHxHEIGHT (for example 540x960)";
    return std::nullopt;
  }
  if (width < 64 || height < 64 || width > 8192 || height > 8192) {
    error = "'" + text + "': each side must be from 64 to 8192";
    return std::nullopt;
  }
  return glm::ivec2{width, height};
}

inline void AddOptions(CLI::App& cli, Options& options) {
  cli.set_version_flag("--version", BuildInfo::VersionLine("lotfill"),
                       "Print the version and the commit it was built from, then quit");
  cli.add_option("--content-dir", options.contentDir,
                 "Play the content (assets/, levels/) of this folder instead of the installed one")
      ->type_name("DIR");
  auto* headless =
      cli.add_flag("--headless", options.headless, "Run without a window (null render, audio and haptics)");
  auto* frames = cli.add_option("--frames", options.frames, "Stop after N frames (0: run until quit)")
                     ->check(CLI::Range(std::int64_t{0}, std::numeric_limits<std::int64_t>::max()));
  cli.add_option("--fps", options.fps, "Frames per second of a headless run")->check(CLI::Range(1.0, 1000.0));
  cli.add_option("--data-dir", options.dataDir, "Directory for the save file and preferences")
      ->check(
          [](const std::string& directory) -> std::string {
            if (directory.empty()) return "the data directory must not be empty";
            std::error_code error;
            const auto status = std::filesystem::status(directory, error);
            if (std::filesystem::exists(status) && !std::filesystem::is_directory(status)) {
              return "'" + directory + "' is not a directory";
            }
            return {};
          },
          "DIR");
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
  cli.add_option_function<std::string>(
         "--size",
         [&options](const std::string& text) {
           std::string error;
           const auto size = ParseWindowSize(text, error);
           if (!size) throw CLI::ValidationError("--size", error);
           options.windowSize = *size;
         },
         "Window size (default 540x960)")
      ->type_name("WxH")
      ->excludes(headless);
  std::vector<std::string> qualities;
  for (const auto& level : engine::QualitySettings::DefaultLevels()) qualities.push_back(level.name);
  cli.add_option("--quality", options.quality, "Rendering quality, instead of the app settings' one")
      ->transform(CLI::IsMember(qualities, CLI::ignore_case))
      ->excludes(headless);
  cli.final_callback([&options] {
    if (!options.screenshot.empty() && options.frames < 1)
      throw CLI::ValidationError("--screenshot", "needs --frames N with N of at least 1");
  });
  auto* level = cli.add_option("--level", options.level,
                               "Play this level file: in a window, or with --headless without one");
  cli.add_option("--replay", options.replay, "Play the swipes of this replay file on the level (with --headless)")
      ->needs(level)
      ->needs(headless);
  cli.add_flag("--trace", options.trace, "Print every vehicle's cells after each swipe of the replay");
  auto* dev = cli.add_flag("--dev", options.dev,
                           "Development run: simulated ad answers, simulated phone safe areas, F fails the level");
  cli.add_option("--sim-device", options.simDevice, "With --dev: simulate this phone's safe area")
      ->check(CLI::IsMember({"None", "iPhoneX", "iPhoneXsMax", "Pixel3XL_LSL", "Pixel3XL_LSR"}))
      ->needs(dev);
  cli.add_option("--preview", options.preview,
                 "Bring up this screen after start-up (title, hand, game, hint, won, failed, settings, loading, "
                 "rating, toast), for screenshots")
      ->check(CLI::IsMember({"title", "hand", "game", "hint", "won", "failed", "settings", "loading", "rating",
                             "toast"}))
      ->excludes(headless);
  cli.add_flag("--stats", options.stats, "Show frame time, draw calls, triangles and allocations in a corner")
      ->excludes(headless);
  cli.add_option("--perf-log", options.perfLog,
                 "Write a line of frame statistics per frame to FILE (frame and phase times, draw calls, "
                 "triangles, allocations)")
      ->type_name("FILE");
  cli.add_flag("--solve", options.solve, "Print the solver's solution of the level (with --headless --level)")
      ->needs(level)
      ->needs(headless);
  cli.add_flag("--hint", options.hint, "After the replay, print the next swipe towards a fill (with --headless --level)")
      ->needs(level)
      ->needs(headless);
  cli.add_option("--autoplay", options.autoplay,
                 "Play N levels of the game from start-up with their shipped replays (with --headless), then quit")
      ->type_name("N")
      ->check(CLI::Range(1, 1000000))
      ->needs(headless)
      ->excludes(level);
  cli.add_option("--scene", options.scene,
                 "Open a scene of its own instead of the levels: currency (the coin counter), rigged (the rigged "
                 "vehicle driving laps of an open board)")
      ->check(CLI::IsMember({"currency", "rigged"}))
      ->excludes(headless)
      ->excludes(level);
}

}  // namespace lotfill
