// Best-first search over board states with a hashed, de-duplicated state store.
#include "game/solver/Solver.hpp"

#include <algorithm>
#include <functional>
#include <limits>

namespace OrvelGames::Solver {
namespace {

constexpr std::uint32_t NONE = std::numeric_limits<std::uint32_t>::max();

// A one-cell vehicle's heading changes no outcome (it turns like it drives straight), so
// states that differ only in it are stored as one.
std::uint32_t PackVehicle(const ModelVehicle& v) {
  const auto heading = v.length == 1 ? 0u : static_cast<std::uint32_t>(v.heading);
  return static_cast<std::uint32_t>(v.x) | (static_cast<std::uint32_t>(v.y + 16) << 8) | (heading << 16) |
         (static_cast<std::uint32_t>(v.length) << 18);
}

ModelVehicle UnpackVehicle(std::uint32_t word) {
  ModelVehicle v;
  v.x = static_cast<std::int8_t>(word & 0xFF);
  v.y = static_cast<std::int8_t>(static_cast<int>((word >> 8) & 0xFF) - 16);
  v.heading = static_cast<Direction>((word >> 16) & 0x3);
  v.length = static_cast<std::int8_t>((word >> 18) & 0x7);
  return v;
}

// A key's hash is a sum over its words, so that a swipe updates it in two terms. Queue
// counts carry their column and a tag bit, which no vehicle word has.
std::uint64_t WordHash(std::uint32_t word) {
  std::uint64_t h = word + 0x9E3779B97F4A7C15ull;
  h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
  h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
  return h ^ (h >> 31);
}

std::uint64_t QueueHash(std::size_t column, std::uint32_t released) {
  return WordHash((1u << 31) | (static_cast<std::uint32_t>(column) << 8) | released);
}

std::uint64_t KeyHash(const std::vector<std::uint32_t>& key, std::size_t columns) {
  std::uint64_t h = 0;
  for (std::size_t i = 0; i < key.size(); ++i) h += i < columns ? QueueHash(i, key[i]) : WordHash(key[i]);
  return h;
}

// Stored states: keys in one arena, an open-addressed index over them.
class StateStore {
 public:
  struct Node {
    std::uint64_t hash;
    std::uint32_t keyBegin;
    std::uint32_t keyLength;
    std::uint32_t parent;
    Swipe swipe;
    std::int32_t depth;
    bool closed;
  };

  // Index of the state with `key` (whose KeyHash is `hash`), adding it when new (`added`
  // tells which).
  std::uint32_t Insert(const std::vector<std::uint32_t>& key, std::uint64_t hash, bool& added) {
    if ((nodes.size() + 1) * 2 > slots.size()) Grow();
    std::size_t slot = hash & (slots.size() - 1);
    while (slots[slot] != NONE) {
      const Node& node = nodes[slots[slot]];
      if (node.hash == hash && node.keyLength == key.size() &&
          std::equal(key.begin(), key.end(), arena.begin() + node.keyBegin)) {
        added = false;
        return slots[slot];
      }
      slot = (slot + 1) & (slots.size() - 1);
    }
    added = true;
    const auto index = static_cast<std::uint32_t>(nodes.size());
    nodes.push_back({hash, static_cast<std::uint32_t>(arena.size()), static_cast<std::uint32_t>(key.size()), NONE, {}, 0, false});
    arena.insert(arena.end(), key.begin(), key.end());
    slots[slot] = index;
    return index;
  }

  void Decode(std::uint32_t index, std::size_t columns, BoardState& state) const {
    const Node& node = nodes[index];
    const std::uint32_t* key = arena.data() + node.keyBegin;
    state.released.resize(columns);
    for (std::size_t x = 0; x < columns; ++x) state.released[x] = static_cast<std::uint8_t>(key[x]);
    state.vehicles.clear();
    for (std::size_t i = columns; i < node.keyLength; ++i) state.vehicles.push_back(UnpackVehicle(key[i]));
  }

  std::vector<Node> nodes;

 private:
  void Grow() {
    std::vector<std::uint32_t> bigger(std::max<std::size_t>(1024, slots.size() * 2), NONE);
    for (std::uint32_t i = 0; i < nodes.size(); ++i) {
      std::size_t slot = nodes[i].hash & (bigger.size() - 1);
      while (bigger[slot] != NONE) slot = (slot + 1) & (bigger.size() - 1);
      bigger[slot] = i;
    }
    slots = std::move(bigger);
  }

  std::vector<std::uint32_t> arena;
  std::vector<std::uint32_t> slots;
};

// Fewest further swipes that could fill the `empty` cells of the board: each swipe brings
// cells of one vehicle. `lengths` and `shut` are scratch storage.
std::int32_t LowerBound(const BoardModel& model, const BoardState& state, std::int32_t empty, std::vector<int>& lengths,
                        std::vector<char>& shut) {
  if (empty <= 0) return 0;
  lengths.clear();
  shut.assign(model.Queues().size(), 0);
  for (const ModelVehicle& v : state.vehicles) {
    if (v.WhollyOnBoard()) continue;
    // A vehicle that can never move again brings nothing more in, nor does its queue.
    if (model.Frozen(v)) {
      shut[static_cast<std::size_t>(v.x)] = 1;
    } else {
      lengths.push_back(v.length - (v.y + 1));
    }
  }
  for (std::size_t x = 0; x < model.Queues().size(); ++x) {
    // A wall under the entrance or an obstacle on it shuts a queue for good.
    const auto column = static_cast<std::int32_t>(x);
    if (shut[x] || !model.CanCross(column, -1, Direction::Up) ||
        model.Cell(column, 0) == OrvelGames::Grid::BlockType::BigObstacle) {
      continue;
    }
    const auto& queue = model.Queues()[x];
    for (std::size_t i = state.released[x]; i < queue.size(); ++i) lengths.push_back(queue[i]);
  }
  std::sort(lengths.begin(), lengths.end(), std::greater<>());
  std::int32_t count = 0;
  for (const int cells : lengths) {
    if (empty <= 0) break;
    empty -= cells;
    ++count;
  }
  // Not enough cells left anywhere: no fill can follow.
  return empty > 0 ? std::numeric_limits<std::int32_t>::max() : count;
}

// The key of a state one swipe from the state keyed `from` (`first` words of queue counts,
// then sorted vehicle words): `removed` goes out (NONE for none), `inserted` in at its place.
void ReplaceWord(const std::vector<std::uint32_t>& from, std::size_t first, std::uint32_t removed,
                 std::uint32_t inserted, std::vector<std::uint32_t>& out) {
  out.assign(from.begin(), from.begin() + static_cast<std::ptrdiff_t>(first));
  bool placed = false;
  for (std::size_t i = first; i < from.size(); ++i) {
    const std::uint32_t word = from[i];
    if (word == removed) {
      removed = NONE;
      continue;
    }
    if (!placed && inserted < word) {
      out.push_back(inserted);
      placed = true;
    }
    out.push_back(word);
  }
  if (!placed) out.push_back(inserted);
}

}  // namespace

void EncodeState(const BoardState& state, std::vector<std::uint32_t>& out) {
  out.clear();
  for (const std::uint8_t released : state.released) out.push_back(released);
  const std::size_t first = out.size();
  for (const ModelVehicle& v : state.vehicles) out.push_back(PackVehicle(v));
  // A search's states come from sorted ones with one vehicle moved or added: nearly sorted,
  // which an insertion sort puts in order in one pass.
  for (std::size_t i = first + 1; i < out.size(); ++i) {
    const std::uint32_t word = out[i];
    std::size_t j = i;
    for (; j > first && out[j - 1] > word; --j) out[j] = out[j - 1];
    out[j] = word;
  }
}

SolveResult Solve(const BoardModel& model, const BoardState& from, Search search, const SolveLimits& limits) {
  SolveResult result;
  // Minimal: A* on swipes. Fast: mostly greedy on the empty cells, still preferring short.
  const auto Priority = [search](std::int32_t depth, std::int32_t bound, std::int32_t empty) {
    return search == Search::Minimal ? depth + bound : depth + 2 * bound + 3 * empty;
  };
  const std::size_t columns = from.released.size();
  StateStore store;
  // Scratch storage, reused for every state so that the search allocates only as it grows.
  std::vector<std::uint32_t> key;
  std::vector<std::uint32_t> stateKey;
  std::vector<int> lengths;
  std::vector<char> shut;
  std::vector<std::uint8_t> occupied;
  std::vector<std::uint8_t> seen;
  std::vector<std::int32_t> stack;
  BoardState state;
  BoardState next;
  // Open list as buckets by priority; within a bucket the deepest state comes first.
  std::vector<std::vector<std::uint32_t>> buckets;
  std::size_t lowest = 0;
  std::size_t open = 0;
  const auto push = [&](std::uint32_t index, std::int32_t priority) {
    const auto p = static_cast<std::size_t>(priority);
    if (p >= buckets.size()) buckets.resize(p + 1);
    buckets[p].push_back(index);
    lowest = std::min(lowest, p);
    ++open;
  };

  EncodeState(from, key);
  bool added = false;
  const std::uint32_t root = store.Insert(key, KeyHash(key, columns), added);
  const std::int32_t rootEmpty = model.RoadCells() - model.FilledCells(from);
  const std::int32_t rootBound = LowerBound(model, from, rootEmpty, lengths, shut);
  if (rootBound == std::numeric_limits<std::int32_t>::max()) {
    result.verdict = Verdict::Unsolvable;
    result.states = 1;
    return result;
  }
  push(root, Priority(0, rootBound, rootEmpty));

  // A skipped swipe of unknown outcome makes an exhausted search no proof.
  bool hitLimit = false;
  while (open > 0) {
    while (buckets[lowest].empty()) ++lowest;
    const std::uint32_t index = buckets[lowest].back();
    buckets[lowest].pop_back();
    --open;
    if (store.nodes[index].closed) continue;
    store.nodes[index].closed = true;
    store.Decode(index, columns, state);
    ++result.expanded;
    if (model.IsWon(state)) {
      for (std::uint32_t at = index; at != root; at = store.nodes[at].parent) {
        result.swipes.push_back(store.nodes[at].swipe);
      }
      std::reverse(result.swipes.begin(), result.swipes.end());
      result.verdict = Verdict::Solved;
      result.minimal = search == Search::Minimal;
      result.states = store.nodes.size();
      return result;
    }
    const std::int32_t depth = store.nodes[index].depth;
    if (depth >= limits.maxSwipes) {
      hitLimit = true;
      continue;
    }
    model.Occupancy(state, occupied);
    // A pocket no vehicle can reach is checked when a state comes up rather than when it is
    // found: most states found never come up.
    if (model.HasSealedHole(state, occupied, seen, stack)) continue;
    // The fill and the bound depend only on vehicles not wholly in and on the queues, so a
    // swipe of a parked vehicle keeps those of the state it starts from.
    const std::int32_t stateEmpty = model.RoadCells() - model.FilledCells(state);
    const std::int32_t stateBound = LowerBound(model, state, stateEmpty, lengths, shut);
    EncodeState(state, stateKey);
    model.ForEachSuccessor(state, occupied, next, &hitLimit, [&](const Swipe& swipe, const BoardState& successor,
                                                                 std::size_t which) {
      const bool entered = which == state.vehicles.size();
      const bool parked = !entered && state.vehicles[which].WhollyOnBoard();
      const std::int32_t empty = parked ? stateEmpty : model.RoadCells() - model.FilledCells(successor);
      const std::int32_t bound = parked ? stateBound : LowerBound(model, successor, empty, lengths, shut);
      if (bound == std::numeric_limits<std::int32_t>::max()) return;
      // Only one vehicle word (and for an entry, one queue count) differs from the state's key.
      const std::uint32_t moved = PackVehicle(successor.vehicles[which]);
      std::uint64_t hash = store.nodes[index].hash + WordHash(moved);
      if (entered) {
        const auto column = static_cast<std::size_t>(swipe.x);
        ReplaceWord(stateKey, columns, NONE, moved, key);
        ++key[column];
        hash += QueueHash(column, key[column]) - QueueHash(column, stateKey[column]);
      } else {
        const std::uint32_t left = PackVehicle(state.vehicles[which]);
        ReplaceWord(stateKey, columns, left, moved, key);
        hash -= WordHash(left);
      }
      const std::uint32_t child = store.Insert(key, hash, added);
      // A shorter way to a state still open replaces the one it was found by.
      if (!added && (store.nodes[child].closed || store.nodes[child].depth <= depth + 1)) return;
      store.nodes[child].parent = index;
      store.nodes[child].swipe = swipe;
      store.nodes[child].depth = depth + 1;
      push(child, Priority(depth + 1, bound, empty));
    });
    if (store.nodes.size() >= limits.maxStates ||
        (limits.cancel != nullptr && (result.expanded & 255) == 0 && limits.cancel->load(std::memory_order_relaxed))) {
      hitLimit = true;
      break;
    }
  }
  result.states = store.nodes.size();
  result.verdict = hitLimit ? Verdict::Unknown : Verdict::Unsolvable;
  return result;
}

DeadEnds CountDeadEnds(const BoardModel& model, const std::vector<Swipe>& solution, const SolveLimits& limits) {
  DeadEnds counts;
  BoardState state = model.Initial();
  std::vector<std::pair<Swipe, BoardState>> choices;
  for (const Swipe& step : solution) {
    model.Successors(state, choices);
    for (const auto& [swipe, next] : choices) {
      ++counts.choices;
      const Verdict verdict = Solve(model, next, Search::Fast, limits).verdict;
      counts.traps += verdict == Verdict::Unsolvable ? 1 : 0;
      counts.unknown += verdict == Verdict::Unknown ? 1 : 0;
    }
    model.Apply(state, step);
  }
  return counts;
}

}  // namespace OrvelGames::Solver
