// lotfill: the game's entry point. Parses the command line, then plays in a window (the
// level list, or one level file), plays a level headless (--headless --level), plays the
// game headless (--headless --autoplay N), or runs the game headless. A run that stops
// after --frames N quits the way the application does (pause, then quit callbacks), so the
// game saves.
#include "app/common/ContentLocation.hpp"
#include "app/lotfill/AutoplayRun.hpp"
#include "app/lotfill/FrameStats.hpp"
#include "app/lotfill/LogFile.hpp"
#include "app/lotfill/Options.hpp"
#include "app/lotfill/PuzzleRun.hpp"
#include "app/lotfill/WindowedGame.hpp"
#include "app/lotfill/WindowedRun.hpp"
#include "content/levels/LevelAssets.hpp"
#include "content/levels/LevelFile.hpp"
#include "content/levels/LevelList.hpp"
#include "content/registry.hpp"
#include "engine/core/AllocationHooks.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/Time.hpp"
#include "engine/platform/headless/HeadlessPlatform.hpp"
#include "game/ui/SafeArea.hpp"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// Exit code of a malformed level or level list, or of a missing content folder.
constexpr int BAD_LEVEL = 2;

constexpr int BAD_FILE = 2;  // exit code of a file that cannot be written

const auto LAUNCH = std::chrono::steady_clock::now();

struct CloseFile {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
std::unique_ptr<std::FILE, CloseFile> perfLog;

void AddFrameStats(const lotfill::Options& options) {
  if (perfLog || options.stats)
    lotfill::FrameStats::Create({.log = perfLog.get(), .overlay = options.stats, .launch = LAUNCH});
}

int RunFirstSceneHeadless(const lotfill::Options& options) {
  engine::Application::SetHeadless(true);
  if (options.safeArea) engine::Screen::SetSafeArea(*options.safeArea);
  engine::HeadlessPlatform platform(1.0 / options.fps);
  engine::Engine engine(platform);
  content::RegisterAll();
  engine::SceneManager::LoadScene(content::kFirstScene);
  AddFrameStats(options);
  if (options.frames > 0) {
    // Run(0) would run until quit: one frame is only the quitting step.
    if (options.frames > 1) engine.Run(options.frames - 1);
    if (engine.isRunning()) {
      engine.RequestQuit();
      engine.Step(platform.NextFrameDelta());
    }
  } else {
    engine.Run();
  }
  engine::Log::Info("Stopped after {} frames", engine::Time::frameCount());
  return 0;
}

// A data directory of this run's own, for playing a single level file.
std::filesystem::path ScratchDataDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "lotfill-level-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return std::filesystem::temp_directory_path() / "lotfill-level";
  return pattern;
}

}  // namespace

int main(int argc, char** argv) {
  lotfill::Options options;
  CLI::App cli{"Lotfill: fill the parking grid."};
  lotfill::AddOptions(cli, options);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e);
  }

  std::string contentError;
  if (!lotfill::ContentLocation::Use(options.contentDir, contentError)) {
    std::fprintf(stderr, "lotfill: %s\n", contentError.c_str());
    return BAD_LEVEL;
  }
  if (!options.dataDir.empty()) engine::Application::SetPersistentDataPath(options.dataDir);
  engine::Application::SetDevelopmentBuild(options.dev);
  if (const auto device = OrvelGames::SafeAreaContents::SimDeviceNamed(options.simDevice)) {
    OrvelGames::SafeAreaContents::SafeArea::Sim = *device;
  }
  // Runs that play the game keep a log in the data directory; a headless level run is a check
  // from the command line and leaves no trace there.
  if (!options.headless || options.level.empty()) lotfill::StartLogFile();
  if (!options.perfLog.empty()) {
    perfLog.reset(std::fopen(options.perfLog.c_str(), "w"));
    if (!perfLog) {
      std::fprintf(stderr, "error: --perf-log %s: cannot be written: %s\n", options.perfLog.c_str(),
                   std::strerror(errno));
      return BAD_FILE;
    }
  }
  if (options.headless && !options.level.empty()) {
    return lotfill::RunPuzzle({.level = options.level,
                               .replay = options.replay,
                               .fps = options.fps,
                               .frames = options.frames,
                               .trace = options.trace,
                               .solve = options.solve,
                               .hint = options.hint});
  }

  // The levels are read before the game starts, so a bad file ends the run at once.
  try {
    if (options.level.empty()) {
      content::LevelAssets::UseList(content::LevelList::ShippedPath());
    } else {
      content::LevelAssets::UseLevel(options.level);
    }
  } catch (const content::LevelFileError& e) {
    std::fprintf(stderr, "error: %s\n", e.what());
    return BAD_LEVEL;
  }
  if (options.headless) {
    if (options.autoplay > 0) {
      return lotfill::RunAutoplay({.levels = options.autoplay, .fps = options.fps}, [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
      });
    }
    return RunFirstSceneHeadless(options);
  }
  // One level file is played beside the player's progress, which it leaves untouched.
  std::filesystem::path scratch;
  if (!options.level.empty() && options.dataDir.empty()) {
    scratch = ScratchDataDir();
    engine::Application::SetPersistentDataPath(scratch);
  }
  const lotfill::GameOptions game{.singleLevel = !options.level.empty(),
                                  .quality = options.quality,
                                  .preview = options.preview,
                                  .scene = options.scene};
  // The sounds are synthesised while the window opens.
  content::StartClipSynthesis();
  const auto code = lotfill::RunWindowed(options, [&] {
    lotfill::LoadGame(game);
    AddFrameStats(options);
  });
  if (!scratch.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
  }
  if (code) return *code;
  if (!options.level.empty()) {
    std::fprintf(stderr, "lotfill: --level needs a window here; add --headless to play it without one\n");
    return 1;
  }
  return RunFirstSceneHeadless(options);
}
