// lotfill: the game's entry point. Parses the command line and runs the engine.
#include "app/lotfill/CheckScene.hpp"
#include "app/lotfill/DemoScene.hpp"
#include "app/lotfill/Options.hpp"
#include "app/lotfill/WindowedRun.hpp"

#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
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
  if (!options.headless) {
    if (const auto code = lotfill::RunWindowed(options, lotfill::LoadVisualCheckScene)) return *code;
  }
  engine::Application::SetHeadless(true);
  if (options.safeArea) engine::Screen::SetSafeArea(*options.safeArea);
  engine::HeadlessPlatform platform(1.0 / options.fps);
  engine::Engine engine(platform);
  lotfill::RegisterDemoScenes();
  lotfill::LoadFirstDemoScene();
  engine.Run(options.frames);
  engine::Log::Info("Stopped after {} frames", engine::Time::frameCount());
  return 0;
}
