// Level generation on the board model.
#include "content/levels/LevelGenerator.hpp"

#include "content/levels/LevelModel.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <random>

namespace content {
namespace {

using OrvelGames::Grid::BlockType;
using OrvelGames::Solver::BoardModel;
using OrvelGames::Solver::BoardState;
using OrvelGames::Solver::Search;
using OrvelGames::Solver::Swipe;
using OrvelGames::Solver::Verdict;

constexpr BlockType kBarricades[] = {BlockType::BarricadeRight, BlockType::BarricadeLeft, BlockType::BarricadeUp,
                                     BlockType::BarricadeDown};

std::vector<BlockType> LayOut(const GeneratorSettings& s, std::mt19937& random) {
  std::vector<BlockType> cells(static_cast<std::size_t>(s.width * s.height), BlockType::Road);
  std::uniform_int_distribution<int> cell(0, s.width * s.height - 1);
  const int obstacles = static_cast<int>(s.obstacles * s.width * s.height + 0.5);
  const int barricades = static_cast<int>(s.barricades * s.width * s.height + 0.5);
  for (int i = 0; i < obstacles; ++i) {
    const int at = cell(random);
    // Row 0 stays open: an obstacle there would only shut a queue.
    if (at >= s.width) cells[static_cast<std::size_t>(at)] = BlockType::BigObstacle;
  }
  for (int i = 0; i < barricades; ++i) {
    const auto at = static_cast<std::size_t>(cell(random));
    // Barricades go on road cells alone, so they do not replace an obstacle or an earlier
    // barricade; unlike obstacles they may land in row 0.
    if (cells[at] == BlockType::Road) cells[at] = kBarricades[std::uniform_int_distribution<int>(0, 3)(random)];
  }
  return cells;
}

// How good a board is to build on: filled cells, far rows counting more, vehicles half in less.
double Score(const BoardModel& model, const BoardState& state) {
  double score = 0.0;
  for (const auto& v : state.vehicles) {
    for (int i = 0; i < v.length; ++i) {
      // A part still below the board has a negative y and costs 6. A vehicle with parts at y = 1,
      // 0 and -1 scores 13 + 2 - 6 = 9.
      const int y = v.PartY(i);
      // Row 0 last: a filled entrance cell shuts its queue for the rest of the level.
      score += y > 0 ? 10.0 + 3.0 * y : y == 0 ? 2.0 : -6.0;
    }
  }
  // The penalty is far larger than what one vehicle can gain, which lets PlayOut recognise a
  // sealing move by its value alone.
  return score - (model.HasSealedHole(state) ? 1000.0 : 0.0);
}

// One playout, filling `queues` with the vehicles it sent; false when it got stuck.
bool PlayOut(const GeneratorSettings& s, const std::vector<BlockType>& cells, std::mt19937& random,
             std::vector<std::vector<int>>& queues) {
  queues.assign(static_cast<std::size_t>(s.width), {});
  BoardState state = BoardModel(s.width, s.height, cells, queues).Initial();
  std::uniform_real_distribution<double> noise(0.0, 6.0);
  // Each playout favours its own mix of vehicle lengths, so queues differ from level to level.
  std::uniform_real_distribution<double> taste(-4.0, 6.0);
  // Indexed by vehicle length; entry 0 is a filler, as lengths start at 1.
  const double lengthBonus[] = {0.0, taste(random), taste(random), taste(random), taste(random)};
  const double turnTaste = std::uniform_real_distribution<double>(0.0, 12.0)(random);
  std::vector<std::pair<Swipe, BoardState>> moves;
  // Bounds a playout that keeps shuffling vehicles about: 75 steps on a 5 by 5 board.
  const int maxSteps = s.width * s.height * 3;
  for (int step = 0; step < maxSteps; ++step) {
    // Rebuilt at each step because `queues` may have grown in the step before.
    const BoardModel model(s.width, s.height, cells, queues);
    if (model.IsWon(state)) return true;
    double best = -1e9;
    BoardState chosen;
    int chosenColumn = -1;
    int chosenLength = 0;
    model.Successors(state, moves);
    const double base = Score(model, state);
    for (const auto& [swipe, next] : moves) {
      const double gain = Score(model, next) - base;
      // Moves on the board that gain nothing would mostly wander; a few let a playout out of a corner.
      if (gain < 0.0 || (gain == 0.0 && noise(random) < 5.0)) continue;
      // Turns and back-ups make the puzzle: the playout likes them.
      const double value = gain + noise(random) + (swipe.y >= 0 ? turnTaste : 0.0);
      if (value > best) {
        best = value;
        chosen = next;
        chosenColumn = -1;
      }
    }
    for (int x = 0; x < s.width; ++x) {
      bool halfIn = false;
      for (const auto& v : state.vehicles) halfIn = halfIn || (v.x == x && !v.WhollyOnBoard());
      // A column whose last arrival is still partly below the board cannot take another vehicle
      // yet; the queue length is capped as well.
      if (halfIn || queues[static_cast<std::size_t>(x)].size() >= 24) continue;
      for (int length = 1; length <= LevelFile::MAX_VEHICLE_LENGTH; ++length) {
        // The new length is tried on a copy of the queues; the real ones change only after the
        // best candidate of the step is known.
        auto trial = queues;
        trial[static_cast<std::size_t>(x)].push_back(length);
        const BoardModel grown(s.width, s.height, cells, trial);
        BoardState next = state;
        // Once a length cannot enter, the longer ones for this column are not tried.
        if (!grown.Apply(next, {x, -1, OrvelGames::Input::Direction::Up})) break;
        const double value = Score(grown, next) - base + noise(random) + lengthBonus[length];
        if (value > best) {
          best = value;
          chosen = next;
          chosenColumn = x;
          chosenLength = length;
        }
      }
    }
    // Covers two dead ends: no candidate at all, where best is still -1e9, and a best candidate
    // that carries the 1000-point penalty for a sealed hole.
    if (best < -100.0) return false;
    // The queue has to grow together with the state, since the next step's model is built from
    // `queues`. A column of -1 means a vehicle already in play moved, so nothing is added.
    if (chosenColumn >= 0) queues[static_cast<std::size_t>(chosenColumn)].push_back(chosenLength);
    state = std::move(chosen);
  }
  return false;
}

}  // namespace

// One random stream runs through the attempts, so each continues where the last left off and the
// seed fixes the whole sequence. The standard leaves the distributions' algorithms open, so
// another standard library may give other levels for the same seed. Returns nullopt when the
// attempts run out.
std::optional<GeneratedLevel> GenerateLevel(const GeneratorSettings& s, const std::string& id) {
  std::mt19937 random(s.seed);
  for (int attempt = 0; attempt < s.attempts; ++attempt) {
    const std::vector<BlockType> cells = LayOut(s, random);
    std::vector<std::vector<int>> queues;
    if (!PlayOut(s, cells, random, queues)) continue;
    GeneratedLevel generated;
    LevelFile& level = generated.level;
    level.id = id;
    level.width = s.width;
    level.height = s.height;
    level.queues = queues;
    // Cells start at row 0 but the grid starts at the far row, so y runs downwards: on a 5 by 5
    // board the first row pushed holds cells 20 to 24.
    for (int y = s.height - 1; y >= 0; --y) {
      std::string row;
      for (int x = 0; x < s.width; ++x) row += CellCharacter(cells[static_cast<std::size_t>(x + y * s.width)]);
      level.grid.push_back(row);
    }
    // The order is that of LevelMargins' fields: top right, top left, bottom right, bottom left.
    level.margins = {{0.25f, 0.0f, 0.3f}, {-0.25f, 0.0f, 0.3f}, {0.25f, 0.0f, -2.6f}, {-0.25f, 0.0f, -2.6f}};
    const BoardModel model = ModelOf(level);
    // The minimal search is capped in states; when it ends without a solution the fast search
    // takes over, and its solution need not be the shortest.
    generated.solution = OrvelGames::Solver::Solve(model, model.Initial(), Search::Minimal, {.maxStates = 300'000});
    if (generated.solution.verdict != Verdict::Solved) {
      generated.solution = OrvelGames::Solver::Solve(model, model.Initial(), Search::Fast);
    }
    if (generated.solution.verdict != Verdict::Solved) continue;
    const int swipes = static_cast<int>(generated.solution.swipes.size());
    int vehicles = 0;
    for (const auto& queue : queues) vehicles += static_cast<int>(queue.size());
    // A solution of 12 swipes for 9 vehicles has 3 extra, so it passes with minExtra 3 and is
    // dropped with 4.
    if (swipes < s.minSwipes || swipes - vehicles < s.minExtra) continue;
    generated.replay = ReplayOf(generated.solution.swipes);
    return generated;
  }
  return std::nullopt;
}

// Width and height are not written, because LevelFile::Parse derives them from the grid. A zero
// margin prints as plain 0, which ReadMargin accepts like other numbers.
std::string LevelJson(const LevelFile& level) {
  // Written by hand, so the grid reads as a picture, one row per line.
  std::string text = "{\n  \"id\": \"" + level.id + "\",\n  \"controller\": \"" + level.controller + "\",\n  \"grid\": [\n";
  for (std::size_t i = 0; i < level.grid.size(); ++i) {
    // JSON allows no comma after the last element, so the final row goes without one.
    text += "    \"" + level.grid[i] + "\"" + (i + 1 < level.grid.size() ? ",\n" : "\n");
  }
  text += "  ],\n  \"queues\": " + nlohmann::json(level.queues).dump() + ",\n";
  const auto margin = [](const std::array<float, 3>& m) { return fmt::format("[{:g},{:g},{:g}]", m[0], m[1], m[2]); };
  text += "  \"margins\": { \"topRight\": " + margin(level.margins.topRight) + ", \"topLeft\": " +
          margin(level.margins.topLeft) + ", \"bottomRight\": " + margin(level.margins.bottomRight) +
          ", \"bottomLeft\": " + margin(level.margins.bottomLeft) + " }\n}\n";
  return text;
}

}  // namespace content
