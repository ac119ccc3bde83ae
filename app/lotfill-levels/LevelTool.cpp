// The level tool's commands.
#include "app/lotfill-levels/LevelTool.hpp"

#include "content/levels/LevelFile.hpp"
#include "content/levels/LevelModel.hpp"
#include "content/levels/Replay.hpp"
#include "content/scenes/LevelRun.hpp"

#include "game/solver/Solver.hpp"

#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Screen.hpp"
#include "engine/platform/headless/HeadlessPlatform.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <numeric>
#include <optional>
#include <set>

namespace lotfill_levels {
namespace {

using OrvelGames::Solver::Search;
using OrvelGames::Solver::SolveResult;
using OrvelGames::Solver::Verdict;

// Top-level keys that Validate accepts. A key missing here draws a warning even if the level
// reader understands it, so a new key of the format has to be added here too.
const std::set<std::string> kKnownKeys = {"id", "controller", "grid", "queues", "margins"};

// Minimal search first; a big board that outgrows it gets the fast search's answer.
SolveResult SolveBest(const OrvelGames::Solver::BoardModel& model) {
  // The state limit keeps a big board from running on. Only Unknown leads to the second search; a
  // verdict of Solved or Unsolvable from this one is final.
  SolveResult result = OrvelGames::Solver::Solve(model, model.Initial(), Search::Minimal, {.maxStates = 400'000});
  if (result.verdict == Verdict::Unknown) {
    SolveResult fast = OrvelGames::Solver::Solve(model, model.Initial(), Search::Fast);
    // When the fast search has no answer either, the first result is returned, so the state count
    // a caller prints is the minimal search's.
    if (fast.verdict != Verdict::Unknown) return fast;
  }
  return result;
}

std::string SwipeText(const OrvelGames::Solver::Swipe& s) {
  return fmt::format("({}, {}) {}", s.x, s.y, OrvelGames::Input::DirectionName(s.direction));
}

// Cells that no vehicle could ever reach, even on an empty board: walls and obstacles shut them off.
std::vector<std::pair<int, int>> UnreachableCells(const OrvelGames::Solver::BoardModel& model) {
  // A flood fill from the entry cells, with cell (x, y) kept at x + y * w: on a board 5 wide, (2,
  // 3) is at 17. Queued vehicles are ignored as blockers, so a cell left unmarked is cut off by
  // the layout itself.
  const int w = model.Width();
  std::vector<char> seen(static_cast<std::size_t>(w * model.Height()), 0);
  std::vector<std::pair<int, int>> stack;
  for (int x = 0; x < w; ++x) {
    // Vehicles enter row 0 from below, from y = -1. A column is an entry only if its queue holds
    // something, its edge can be crossed upward and its first cell is not a big obstacle.
    if (!model.Queues()[static_cast<std::size_t>(x)].empty() && model.CanCross(x, -1, OrvelGames::Input::Direction::Up) &&
        model.Cell(x, 0) != OrvelGames::Grid::BlockType::BigObstacle) {
      seen[static_cast<std::size_t>(x)] = 1;
      stack.emplace_back(x, 0);
    }
  }
  constexpr OrvelGames::Input::Direction kAll[] = {OrvelGames::Input::Direction::Right, OrvelGames::Input::Direction::Left,
                                                   OrvelGames::Input::Direction::Up, OrvelGames::Input::Direction::Down};
  while (!stack.empty()) {
    const auto [x, y] = stack.back();
    stack.pop_back();
    for (const auto d : kAll) {
      // This has to come before the index is formed: nx and ny are not range-checked here, so the
      // fill relies on CanCross refusing each step that leaves the board.
      if (!model.CanCross(x, y, d)) continue;
      const int nx = x + OrvelGames::Solver::StepX(d);
      const int ny = y + OrvelGames::Solver::StepY(d);
      const auto at = static_cast<std::size_t>(nx + ny * w);
      if (seen[at] || model.Cell(nx, ny) == OrvelGames::Grid::BlockType::BigObstacle) continue;
      // Marked when pushed rather than when popped, so a cell enters the stack at most once and
      // the loop ends.
      seen[at] = 1;
      stack.emplace_back(nx, ny);
    }
  }
  std::vector<std::pair<int, int>> cells;
  for (int y = 0; y < model.Height(); ++y) {
    for (int x = 0; x < w; ++x) {
      // Big obstacles are left out because they are not meant to be filled. The cells come out row
      // by row from y = 0, which is the order of the warnings.
      if (!seen[static_cast<std::size_t>(x + y * w)] && model.Cell(x, y) != OrvelGames::Grid::BlockType::BigObstacle) {
        cells.emplace_back(x, y);
      }
    }
  }
  return cells;
}

// The level, or none with the file's problem written to `out`.
std::optional<content::LevelFile> ReadLevel(const std::filesystem::path& file, std::ostream& out) {
  try {
    return content::LevelFile::Read(file);
  } catch (const content::LevelFileError& e) {
    out << "error: " << e.what() << "\n";
    return std::nullopt;
  }
}

}  // namespace

int Validate(const std::vector<std::filesystem::path>& files, std::ostream& out) {
  // Holds the worst outcome so far: 0 for no warnings, 1 for warnings, 2 for an unreadable file.
  // One bad file does not stop the others from being checked.
  int code = 0;
  for (const auto& file : files) {
    const std::string name = file.string();
    const auto read = ReadLevel(file, out);
    if (!read) {
      code = std::max(code, 2);
      continue;
    }
    const content::LevelFile& level = *read;
    int warnings = 0;
    // The file is parsed a second time as plain JSON to see its keys as written. Exceptions are
    // turned off, so a text this parser rejects gives a value that is no object and skips the key
    // check.
    const auto document = nlohmann::json::parse(content::ReadTextFile(file), nullptr, false);
    if (document.is_object()) {
      for (const auto& item : document.items()) {
        if (!kKnownKeys.contains(item.key())) {
          out << fmt::format("warning: {}: {}: unknown key\n", name, item.key());
          ++warnings;
        }
      }
    }
    const auto model = content::ModelOf(level);
    int queued = 0;
    // The running total is passed in as each sum's start, so it carries across queues: {2, 3} and
    // then {4} give 5 and then 9.
    for (const auto& queue : level.queues) queued = std::accumulate(queue.begin(), queue.end(), queued);
    // Only a shortage is reported. For 25 road cells, 24 queued cells give the warning, while 25
    // or more pass.
    if (queued < model.RoadCells()) {
      out << fmt::format("warning: {}: queues: {} vehicle cells queued for {} road cells: the lot cannot be filled\n",
                         name, queued, model.RoadCells());
      ++warnings;
    }
    for (const auto& [x, y] : UnreachableCells(model)) {
      out << fmt::format("warning: {}: cell ({}, {}): no vehicle can reach it\n", name, x, y);
      ++warnings;
    }
    out << fmt::format("{}: {}\n", name, warnings == 0 ? "ok" : fmt::format("{} warning(s)", warnings));
    code = std::max(code, warnings == 0 ? 0 : 1);
  }
  return code;
}

int SolveLevel(const std::filesystem::path& file, const std::filesystem::path& replayOut, std::ostream& out) {
  const auto level = ReadLevel(file, out);
  if (!level) return 2;
  const auto model = content::ModelOf(*level);
  const SolveResult result = SolveBest(model);
  // Unsolvable means the search settled the question, Unknown that it stopped at its limit. Both
  // return 1, but the texts keep them apart.
  if (result.verdict == Verdict::Unsolvable) {
    out << file.string() << ": unsolvable (" << result.states << " states searched)\n";
    return 1;
  }
  if (result.verdict == Verdict::Unknown) {
    out << file.string() << ": no answer within " << result.states << " states\n";
    return 1;
  }
  out << fmt::format("{}: {} swipes{} ({} states)\n", file.string(), result.swipes.size(),
                     result.minimal ? " (minimal)" : " (best found, not proven minimal)", result.states);
  // This count has its own, smaller state limit. Choices it could not settle are counted in
  // unknown and printed separately, so the percentage can be read with them in mind.
  const auto deadEnds = OrvelGames::Solver::CountDeadEnds(model, result.swipes, {.maxStates = 20'000});
  out << fmt::format("dead ends: {} of {} choices along the solution ({:.0f}%){}\n", deadEnds.traps, deadEnds.choices,
                     100.0 * deadEnds.Ratio(),
                     deadEnds.unknown == 0 ? "" : fmt::format(", {} not decided", deadEnds.unknown));
  for (std::size_t i = 0; i < result.swipes.size(); ++i) out << fmt::format("{:3}. {}\n", i + 1, SwipeText(result.swipes[i]));
  // An empty path means no replay was asked for. A failure to open the file shows in the check
  // after the write, because the stream stays failed.
  if (!replayOut.empty()) {
    std::ofstream replay(replayOut);
    replay << content::ReplayOf(result.swipes).ToJson() << "\n";
    if (!replay) {
      out << "error: " << replayOut.string() << ": cannot be written\n";
      return 2;
    }
  }
  return 0;
}

int Verify(const std::vector<std::filesystem::path>& files, std::ostream& out) {
  int code = 0;
  for (const auto& file : files) {
    const auto read = ReadLevel(file, out);
    if (!read) {
      code = std::max(code, 2);
      continue;
    }
    const content::LevelFile& level = *read;
    const SolveResult result = SolveBest(content::ModelOf(level));
    // Running out of states fails a level here just as a proven lack of solution does: there are
    // no swipes to play.
    if (result.verdict != Verdict::Solved) {
      out << file.string() << ": FAILED: no solution\n";
      code = std::max(code, 1);
      continue;
    }
    const content::Replay replay = content::ReplayOf(result.swipes);
    std::string line = fmt::format("{}: {} swipes", file.string(), result.swipes.size());
    bool all = true;
    // The same swipes are played at each rate, to catch a level whose outcome depends on the frame
    // length. Each pass builds its own platform and engine; the engine is declared second so that
    // it is destroyed before the platform it runs on.
    for (const double fps : VERIFY_FPS) {
      engine::Application::SetHeadless(true);
      engine::Screen::SetSize(1080, 1920);
      engine::HeadlessPlatform platform(1.0 / fps);
      engine::Engine engine(platform);
      // Limit on the run so that a level that is never won still ends: 5 seconds plus 20 per
      // swipe, in frames. Three swipes at 30 fps give 65 * 30 = 1950.
      const auto frames = static_cast<std::int64_t>((5.0 + 20.0 * static_cast<double>(replay.swipes.size())) * fps);
      // PlayLevel owns the loop and calls back for each frame; the callback steps the engine by
      // the platform's fixed delta, not by real time.
      const content::LevelRunResult run =
          content::PlayLevel(level, replay, [&] { engine.Step(platform.NextFrameDelta()); }, frames);
      line += fmt::format(", {} fps {}", fps, run.won ? "won" : "NOT WON");
      all = all && run.won;
    }
    out << line << (all ? "" : ": FAILED") << "\n";
    code = std::max(code, all ? 0 : 1);
  }
  return code;
}

int Generate(const content::GeneratorSettings& settings, int count, const std::filesystem::path& directory,
             const std::string& firstId, std::ostream& out) {
  int made = 0;
  // Only the number counts, not its written width: "007" becomes 7, and the ids are padded to
  // three digits again below.
  int number = std::atoi(firstId.c_str());
  content::GeneratorSettings next = settings;
  for (int i = 0; i < count; ++i) {
    const std::string id = fmt::format("{:03}", number + i);
    // Seed and id both come from the position i, so a level that fails shifts neither for those
    // after it, and a rerun with the same settings asks for the same seeds. Starting at seed 1
    // they are 1, 7920, 15839.
    next.seed = settings.seed + static_cast<std::uint32_t>(i) * 7919u;
    const auto level = content::GenerateLevel(next, id);
    if (!level) {
      out << fmt::format("{}: no level of {}x{} with {} swipes or more (seed {})\n", id, settings.width,
                         settings.height, settings.minSwipes, next.seed);
      // Leaves a gap in the numbering and goes on. The missing level shows in the exit code, as
      // made stays below count.
      continue;
    }
    const auto path = directory / (id + ".json");
    std::ofstream(path) << content::LevelJson(level->level);
    std::ofstream(directory / (id + ".replay.json")) << level->replay.ToJson() << "\n";
    out << fmt::format("{}: {}x{}, {} swipes{}, seed {}\n", path.string(), settings.width, settings.height,
                       level->solution.swipes.size(), level->solution.minimal ? " (minimal)" : "", next.seed);
    ++made;
  }
  return made == count ? 0 : 1;
}

}  // namespace lotfill_levels
