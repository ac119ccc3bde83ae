// BoardModel: the rules of the board as discrete data, for search. A level is its size,
// its cell kinds and its queues; a BoardState is where every vehicle that left its queue
// stands and how many vehicles each queue has released. Apply plays one swipe the way the
// simulation resolves it: a straight drive runs until something stops the head, a turn
// keeps its new lane only when the whole body got into it (otherwise the vehicle rewinds),
// backing up runs the tail to the edge or the first thing behind it, and a queue releases
// its next vehicle once the previous one is wholly on the board.
#pragma once

#include "game/board/BlockType.hpp"
#include "game/board/Direction.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace OrvelGames::Solver {

using Input::Direction;

// A swipe names its vehicle by the head cell (row -1: the front of queue x).
struct Swipe {
  std::int32_t x = 0;
  std::int32_t y = 0;
  Direction direction = Direction::Up;
  bool operator==(const Swipe&) const = default;
};

// Step of a direction in board axes.
constexpr std::int32_t StepX(Direction d) { return d == Direction::Right ? 1 : d == Direction::Left ? -1 : 0; }
constexpr std::int32_t StepY(Direction d) { return d == Direction::Up ? 1 : d == Direction::Down ? -1 : 0; }

struct ModelVehicle {
  std::int8_t x = 0;
  std::int8_t y = 0;  // head row; below 0 parts of the body still wait in the queue
  Direction heading = Direction::Up;
  std::int8_t length = 1;
  bool operator==(const ModelVehicle&) const = default;
  // Cell of body part i (0 is the head).
  std::int32_t PartX(int i) const { return x - i * StepX(heading); }
  std::int32_t PartY(int i) const { return y - i * StepY(heading); }
  // False while parts still wait in the queue below its column.
  bool WhollyOnBoard() const { return y >= 0 && PartY(length - 1) >= 0; }
};

struct BoardState {
  std::vector<ModelVehicle> vehicles;     // vehicles whose head reached the board
  std::vector<std::uint8_t> released;     // per column: vehicles that left the queue
  bool operator==(const BoardState&) const = default;
};

class BoardModel {
 public:
  static constexpr int MAX_SIDE = 64;

  BoardModel() = default;
  // cells[x + y * width], row 0 next to the queues; queues[x] lists lengths, front first.
  BoardModel(std::int32_t width, std::int32_t height, std::vector<Grid::BlockType> cells,
             std::vector<std::vector<int>> queues);

  std::int32_t Width() const { return width; }
  std::int32_t Height() const { return height; }
  Grid::BlockType Cell(std::int32_t x, std::int32_t y) const { return cells[Index(x, y)]; }
  const std::vector<std::vector<int>>& Queues() const { return queues; }
  // Cells a fill must cover (every cell but the big obstacles).
  std::int32_t RoadCells() const { return roadCells; }

  // Refills the model as the constructor would, reusing its storage.
  void Assign(std::int32_t width, std::int32_t height, std::span<const Grid::BlockType> cells,
              const std::vector<std::vector<int>>& queues);

  BoardState Initial() const;
  // The initial state into `out`, reusing its storage.
  void Initial(BoardState& out) const;
  // Plays `swipe` on `state`; false (and `state` untouched) when nothing moves.
  bool Apply(BoardState& state, const Swipe& swipe, bool* uncertain = nullptr) const;
  // Apply with the occupancy of `state` already known. A swipe whose outcome the model
  // cannot tell (see TurnNearWall) moves nothing here and sets *uncertain.
  bool Apply(BoardState& state, const Swipe& swipe, const std::vector<std::uint8_t>& occupied,
             bool* uncertain = nullptr) const;
  // Every swipe that changes `state`, with the state it leads to; *uncertain is set when a
  // swipe of unknown outcome was left out.
  void Successors(const BoardState& state, std::vector<std::pair<Swipe, BoardState>>& out,
                  bool* uncertain = nullptr) const;
  // The same without storing them: visit(swipe, successor, which) for each, `occupied` being
  // the occupancy of `state` and `next` storage the successors are built in (reused, so that
  // a search allocates nothing per swipe; each swipe's change is undone after its visit).
  // `which` indexes the vehicle that moved (one past the last of `state` for a vehicle that
  // left its queue); the others are as in `state`.
  template <class Visit>
  void ForEachSuccessor(const BoardState& state, const std::vector<std::uint8_t>& occupied, BoardState& next,
                        bool* uncertain, Visit&& visit) const {
    constexpr Direction kAll[] = {Direction::Right, Direction::Left, Direction::Up, Direction::Down};
    next = state;
    for (std::int32_t x = 0; x < width; ++x) {
      if (!QueueOpen(state, x) || !EnterFromQueue(next, x, occupied)) continue;
      visit(Swipe{x, -1, Direction::Up}, static_cast<const BoardState&>(next), state.vehicles.size());
      next.vehicles.pop_back();
      next.released[static_cast<std::size_t>(x)] = state.released[static_cast<std::size_t>(x)];
    }
    for (std::size_t i = 0; i < state.vehicles.size(); ++i) {
      for (const Direction d : kAll) {
        if (!Drive(next, i, d, occupied, uncertain)) continue;
        visit(Swipe{state.vehicles[i].x, state.vehicles[i].y, d}, static_cast<const BoardState&>(next), i);
        next.vehicles[i] = state.vehicles[i];
      }
    }
  }
  // A body of two or more cells swings wide through the corner of a turn: with a wall on an
  // edge of the corner cell or of the first cell after it, whether it scrapes the wall (and
  // stops or rewinds) depends on the curve's exact sweep, so such a turn is left out of
  // searches and counted as uncertain.
  bool TurnNearWall(const ModelVehicle& v, Direction d) const;
  std::int32_t FilledCells(const BoardState& state) const;
  bool IsWon(const BoardState& state) const { return FilledCells(state) == roadCells; }
  // True when some empty cells form a pocket that no vehicle can ever drive into: no open
  // queue below it and no vehicle next to it. Such a board can never be filled.
  bool HasSealedHole(const BoardState& state) const;
  // The same with the occupancy of `state` known and scratch storage for the flood fill.
  bool HasSealedHole(const BoardState& state, const std::vector<std::uint8_t>& occupied,
                     std::vector<std::uint8_t>& seen, std::vector<std::int32_t>& stack) const;
  // True for a vehicle half in that can never move again, whatever the others do: a wall or
  // an obstacle right ahead, and too little room between walls and obstacles to turn either
  // way. Its queue stays shut for good.
  bool Frozen(const ModelVehicle& v) const;
  // Vehicles still in queues (not yet on the board) plus those with parts still outside.
  std::int32_t VehiclesNotWhollyIn(const BoardState& state) const;
  // Board cells covered by parked vehicles, one byte per cell (index x + y * width),
  // 0 free, 1 vehicle, 2 big obstacle.
  void Occupancy(const BoardState& state, std::vector<std::uint8_t>& out) const;
  // The vehicle a swipe at (x, y) names; -1 for none, -2 for the queue front of column x.
  int VehicleAt(const BoardState& state, std::int32_t x, std::int32_t y) const;
  // True when a vehicle may cross from (x, y) to its neighbour in `d` (no wall between,
  // the neighbour on the board or, from row 0 downwards, never).
  bool CanCross(std::int32_t x, std::int32_t y, Direction d) const {
    if (x < 0 || x >= width || y < -1 || y >= height) return false;
    return (crossings[static_cast<std::size_t>(x + (y + 1) * width)] >> static_cast<int>(d)) & 1u;
  }
  // True when a wall stands on any edge of cell (x, y).
  bool WallAround(std::int32_t x, std::int32_t y) const;

 private:
  // WallAround worked out from the cells, for the table the constructor fills.
  bool WallNear(std::int32_t x, std::int32_t y) const;
  // CanCross worked out from the cells, for the table the constructor fills.
  bool Crossable(std::int32_t x, std::int32_t y, Direction d) const;
  // Road cells and the crossing table, from the size, cells and queues.
  void Derive();
  std::size_t Index(std::int32_t x, std::int32_t y) const {
    return static_cast<std::size_t>(x + y * width);
  }
  // Whether the front of queue x can be swiped: vehicles left, none of them half in.
  bool QueueOpen(const BoardState& state, std::int32_t x) const;
  // The front of queue x drives in; false (state untouched) when its entrance is blocked.
  bool EnterFromQueue(BoardState& state, std::int32_t x, const std::vector<std::uint8_t>& occupied) const;
  // Vehicle `which` is swiped towards d; false (state untouched) when nothing moves.
  bool Drive(BoardState& state, std::size_t which, Direction d, const std::vector<std::uint8_t>& occupied,
             bool* uncertain) const;
  // Free cells in a row from (x, y) along d before a wall, a vehicle, an obstacle or the edge.
  std::int32_t Run(const std::vector<std::uint8_t>& occupied, std::int32_t x, std::int32_t y,
                   Direction d) const;

  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<Grid::BlockType> cells;
  std::vector<std::vector<int>> queues;
  std::int32_t roadCells = 0;
  // Per cell from row -1 up (index x + (y + 1) * width): bit d set when a vehicle may cross
  // to the neighbour in direction d.
  std::vector<std::uint8_t> crossings;
  // Per board cell: the occupancy of the big obstacles alone, and whether WallAround holds.
  std::vector<std::uint8_t> obstacles;
  std::vector<std::uint8_t> walled;
};

}  // namespace OrvelGames::Solver
