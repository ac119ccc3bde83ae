// lotfill: the game's entry point. Parses the command line and runs the engine.
#include "app/lotfill/DemoScene.hpp"
#include "app/lotfill/Options.hpp"
#include "app/lotfill/PuzzleRun.hpp"

#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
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
    engine::Log::Info("No window backend yet: running headless");
  }
  engine::Application::SetHeadless(true);
  engine::HeadlessPlatform platform(1.0 / options.fps);
  engine::Engine engine(platform);
  lotfill::RegisterDemoScenes();
  lotfill::LoadFirstDemoScene();
  engine.Run(options.frames);
  engine::Log::Info("Stopped after {} frames", engine::Time::frameCount());
  return 0;
}
