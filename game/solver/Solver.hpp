// Solver: search over BoardModel states with state hashing. Minimal search is A* on the
// swipe count with a lower bound that never overestimates (the fewest remaining vehicles
// whose cells could still cover the empty ones), so its first win is a shortest one; fast
// search weights that bound to find some win sooner on big boards. When the open list runs
// dry every reachable state has been seen, which proves that no fill exists; when a limit
// ends the search first, the answer is Unknown.
#pragma once

#include "game/solver/BoardModel.hpp"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace OrvelGames::Solver {

enum class Search { Minimal, Fast };
enum class Verdict { Solved, Unsolvable, Unknown };

struct SolveLimits {
  std::size_t maxStates = 2'000'000;
  std::int32_t maxSwipes = 400;
  // Set from another thread to end the search early (with Unknown).
  const std::atomic<bool>* cancel = nullptr;
};

struct SolveResult {
  Verdict verdict = Verdict::Unknown;
  std::vector<Swipe> swipes;
  // Distinct states stored and states expanded.
  std::size_t states = 0;
  std::size_t expanded = 0;
  // True when `swipes` is proven shortest.
  bool minimal = false;
};

SolveResult Solve(const BoardModel& model, const BoardState& from, Search search = Search::Minimal,
                  const SolveLimits& limits = {});

// Along a solution: how many of the swipes a player could make lead to a board from which
// no fill is reachable (proven by exhausting the search within `limits`). The share of
// such traps among all choices is the level's dead-end ratio.
struct DeadEnds {
  std::size_t choices = 0;
  std::size_t traps = 0;
  std::size_t unknown = 0;  // choices whose search hit the limits
  double Ratio() const { return choices == 0 ? 0.0 : static_cast<double>(traps) / static_cast<double>(choices); }
};
DeadEnds CountDeadEnds(const BoardModel& model, const std::vector<Swipe>& solution, const SolveLimits& limits);

// A canonical encoding of a state: equal for states that differ only in vehicle order.
void EncodeState(const BoardState& state, std::vector<std::uint32_t>& out);

}  // namespace OrvelGames::Solver
