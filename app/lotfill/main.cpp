// lotfill: the game's entry point. Parses the command line, registers the content and runs
// the engine from the first scene. A run that stops after --frames N quits the way the
// application does (pause, then quit callbacks), so the game saves.
#include "app/lotfill/CheckScene.hpp"
#include "app/lotfill/Options.hpp"
#include "app/lotfill/PuzzleRun.hpp"
#include "app/lotfill/WindowedRun.hpp"
#include "content/registry.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/Time.hpp"
#include "engine/platform/headless/HeadlessPlatform.hpp"

#include <CLI/CLI.hpp>

int main(int argc, char** argv) {
  lotfill::Options options;
  CLI::App cli{"Lotfill: fill the parking grid."};
  lotfill::AddOptions(cli, options);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e);
  }

  if (!options.dataDir.empty()) engine::Application::SetPersistentDataPath(options.dataDir);
  if (!options.level.empty()) {
    return lotfill::RunPuzzle({.level = options.level,
                               .replay = options.replay,
                               .fps = options.fps,
                               .frames = options.frames,
                               .trace = options.trace});
  }
  if (!options.headless) {
    if (const auto code = lotfill::RunWindowed(options, lotfill::LoadVisualCheckScene)) return *code;
  }
  engine::Application::SetHeadless(true);
  if (options.safeArea) engine::Screen::SetSafeArea(*options.safeArea);
  engine::HeadlessPlatform platform(1.0 / options.fps);
  engine::Engine engine(platform);
  content::RegisterAll();
  engine::SceneManager::LoadScene(content::kFirstScene);
  if (options.frames > 0) {
    engine.Run(options.frames - 1);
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
