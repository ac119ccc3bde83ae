// lotfill-levels: the level designer's tool. validate, solve, verify, render and generate.
#include "app/common/BuildInfo.hpp"
#include "app/common/ContentLocation.hpp"
#include "app/lotfill-levels/LevelTool.hpp"
#include "app/lotfill/WindowedGame.hpp"
#include "app/lotfill/WindowedRun.hpp"
#include "content/levels/LevelAssets.hpp"
#include "content/levels/LevelFile.hpp"

#include "game/assist/PuzzleAssistant.hpp"
#include "game/core/AccessibilitySystem.hpp"
#include "game/core/Orvel.hpp"

#include "engine/core/Objects.hpp"
#include "engine/routine/Timing.hpp"

#include "engine/core/Application.hpp"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>

#include <unistd.h>

namespace {

// Once the level stands in its scene and its queues are built.
engine::Routine ShowHintSoon() {
  // The routine gives the level 20 frames to settle, so a preview needs a larger --frames to show
  // the hand; the default of 90 leaves time for it. Without an assistant in the scene nothing
  // happens.
  for (int frame = 0; frame < 20; ++frame) co_await engine::NextFrame{};
  if (auto* assistant = engine::FindObjectOfType<OrvelGames::Assist::PuzzleAssistant>()) assistant->ShowHint();
}

// Once the first scene's systems have started.
engine::Routine ColourBlindModeOn() {
  // The system is looked up only after a frame has passed, and the mode stays off if it is not
  // found.
  co_await engine::NextFrame{};
  if (auto* settings = OrvelGames::Systems::Orvel::GetSystem<OrvelGames::Systems::Accessibility::AccessibilitySystem>()) {
    settings->SetColorBlindMode(true);
  }
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"lotfill-levels: check, solve, preview and generate Lotfill levels."};
  cli.require_subcommand(1);
  cli.set_version_flag("--version", lotfill::BuildInfo::VersionLine("lotfill-levels"),
                       "Print the version and the commit it was built from, then quit");
  std::string contentDir;
  cli.add_option("--content-dir", contentDir, "Read the game's content (assets/, levels/) from this folder")
      ->type_name("DIR");

  // Shared by validate and verify, as the single file below is by solve and render. That works
  // because exactly one subcommand is accepted per run.
  std::vector<std::filesystem::path> files;
  auto* validate = cli.add_subcommand("validate", "Report every problem of level files, with warnings");
  validate->add_option("FILE", files, "level files")->required()->check(CLI::ExistingFile);

  std::filesystem::path file;
  std::filesystem::path replayOut;
  auto* solve = cli.add_subcommand("solve", "Minimal swipes and the solution, or unsolvable");
  solve->add_option("FILE", file, "level file")->required()->check(CLI::ExistingFile);
  solve->add_option("--out", replayOut, "write the solution as a replay file");

  auto* verify = cli.add_subcommand("verify", "Solve, then play the solution in the simulation at 20, 30, 60, 144 fps");
  verify->add_option("FILE", files, "level files")->required()->check(CLI::ExistingFile);

  std::string png;
  lotfill::Options view;
  // Set before the option is bound, so it stays the default when --frames is not given.
  view.frames = 90;
  auto* render = cli.add_subcommand("render", "A preview through the game's renderer, off-screen");
  render->add_option("FILE", file, "level file")->required()->check(CLI::ExistingFile);
  render->add_option("--png", png, "PNG file to write")->required();
  render->add_option("--frames", view.frames, "frame to capture")->check(CLI::Range(1, 100000));
  bool showHint = false;
  render->add_flag("--hint", showHint, "show the first swipe's hint hand");
  bool colourBlind = false;
  render->add_flag("--colour-blind", colourBlind, "draw with the colour-blind mode's roof symbols");

  content::GeneratorSettings settings;
  // Kept as text and split after parsing. This default always replaces the width and height that
  // the settings start with.
  std::string size = "5x5";
  int count = 1;
  std::filesystem::path directory = ".";
  std::string firstId = "100";
  auto* generate = cli.add_subcommand("generate", "Levels solvable by construction, checked by the solver");
  generate->add_option("--size", size, "board size WxH (3 to 40 a side)");
  generate->add_option("--seed", settings.seed, "random seed");
  generate->add_option("--min-swipes", settings.minSwipes, "fewest swipes a solution must need")->check(CLI::Range(1, 400));
  generate->add_option("--min-extra", settings.minExtra, "fewest swipes beyond one per vehicle")->check(CLI::Range(0, 400));
  generate->add_option("--count", count, "how many levels")->check(CLI::Range(1, 1000));
  generate->add_option("--obstacles", settings.obstacles, "share of cells with an obstacle")->check(CLI::Range(0.0, 0.3));
  generate->add_option("--barricades", settings.barricades, "share of cells with a barricade")->check(CLI::Range(0.0, 0.3));
  generate->add_option("--attempts", settings.attempts, "layouts tried per level")->check(CLI::Range(1, 100000));
  generate->add_option("--dir", directory, "where to write the levels")->check(CLI::ExistingDirectory);
  generate->add_option("--id", firstId, "number of the first level");

  try {
    // Parsing also throws for --help and --version. cli.exit prints what belongs to the exception
    // and gives the exit code, which is 0 for those two.
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e);
  }
  std::string contentError;
  // Done before the commands are told apart, so each of them, validate included, ends with 2 when
  // no usable content folder is found.
  if (!lotfill::ContentLocation::Use(contentDir, contentError)) {
    std::fprintf(stderr, "lotfill-levels: %s\n", contentError.c_str());
    return 2;
  }

  if (validate->parsed()) return lotfill_levels::Validate(files, std::cout);
  if (solve->parsed()) return lotfill_levels::SolveLevel(file, replayOut, std::cout);
  if (verify->parsed()) return lotfill_levels::Verify(files, std::cout);
  if (render->parsed()) {
    try {
      // Has to come before the game is loaded below, which then plays this level. A file with a
      // problem is reported here, before any renderer is started.
      content::LevelAssets::UseLevel(file);
    } catch (const content::LevelFileError& e) {
      std::fprintf(stderr, "error: %s\n", e.what());
      return 2;
    }
    view.screenshot = png;
    view.windowSize = {540, 960};
    // A preview is no play: it saves into a directory of its own, never the player's.
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("lotfill-levels-render-" + std::to_string(::getpid()));
    // Must be set before the game runs and saves. The process id in the folder's name keeps two
    // previews running at once from sharing it.
    engine::Application::SetPersistentDataPath(data.string());
    // The routines are started right after LoadGame, when the scene is not ready yet; each waits
    // the frames it needs by itself.
    const auto code = lotfill::RunWindowed(view, [&] {
      lotfill::LoadGame({.singleLevel = true, .quality = {}, .preview = {}, .scene = {}});
      if (showHint) engine::Timing::RunRoutine(ShowHintSoon());
      if (colourBlind) engine::Timing::RunRoutine(ColourBlindModeOn());
    });
    std::error_code ignored;
    // Cleaning up is best effort: a folder that cannot be removed does not change the exit code.
    std::filesystem::remove_all(data, ignored);
    // A run that gives no exit code counts as a failure.
    return code.value_or(1);
  }
  // Only generate gets this far, since the other commands have returned above.
  const auto x = size.find('x');
  try {
    // Thrown so that a missing "x" ends in the same message as a failed number: "10" fails here,
    // "ax5" in stoi as no number, and a value too big for an int in stoi as out of range.
    if (x == std::string::npos) throw std::invalid_argument(size);
    settings.width = std::stoi(size.substr(0, x));
    settings.height = std::stoi(size.substr(x + 1));
  } catch (const std::exception&) {
    std::fprintf(stderr, "error: --size %s: expected WxH, e.g. 10x12\n", size.c_str());
    return 2;
  }
  // stoi accepts zero and negative numbers, so "0x5" and "-3x5" are only turned away here, before
  // the generator sees them.
  if (settings.width < 1 || settings.height < 1 || settings.width > 40 || settings.height > 40) {
    std::fprintf(stderr, "error: --size %s: each side from 1 to 40\n", size.c_str());
    return 2;
  }
  return lotfill_levels::Generate(settings, count, directory, firstId, std::cout);
}
