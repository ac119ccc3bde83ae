// Board rules as data: occupancy, walls, and the outcome of one swipe.
#include "game/solver/BoardModel.hpp"

#include <algorithm>

namespace OrvelGames::Solver {
namespace {

using Grid::BlockType;

// Plays swipes on a grid of cells with walls on cell edges and a queue of vehicle lengths below
// each column. Derive turns the cells into lookup tables, while a BoardState carries what changes:
// the vehicles and how many each queue has released. Apply finds what the swipe names and hands it
// to EnterFromQueue or Drive, which both slide by the distance Run measures. The occupancy grid
// they are given has to describe the state as it is before the move. Frozen and HasSealedHole
// examine a state without changing it.
constexpr std::uint8_t FREE = 0;
constexpr std::uint8_t VEHICLE = 1;
constexpr std::uint8_t OBSTACLE = 2;

// The edge of its cell that a barricade kind stands on.
bool WallOn(BlockType type, Direction side) {
  switch (type) {
    case BlockType::BarricadeRight:
      return side == Direction::Right;
    case BlockType::BarricadeLeft:
      return side == Direction::Left;
    case BlockType::BarricadeUp:
      return side == Direction::Up;
    case BlockType::BarricadeDown:
      return side == Direction::Down;
    default:
      return false;
  }
}

bool Perpendicular(Direction a, Direction b) { return a != b && a != Input::Opposite(b); }

}  // namespace

BoardModel::BoardModel(std::int32_t width, std::int32_t height, std::vector<BlockType> cells,
                       std::vector<std::vector<int>> queues)
    : width(width), height(height), cells(std::move(cells)), queues(std::move(queues)) {
  // Gives every column a queue, empty if none was passed, so queues can be indexed by any x below
  // width. The member must be named through this, because the parameter of the same name has been
  // moved from.
  this->queues.resize(static_cast<std::size_t>(width));
  Derive();
}

void BoardModel::Assign(std::int32_t newWidth, std::int32_t newHeight, std::span<const BlockType> newCells,
                        const std::vector<std::vector<int>>& newQueues) {
  width = newWidth;
  height = newHeight;
  // Assigning into the existing vectors lets them reuse their storage when a model is refilled.
  cells.assign(newCells.begin(), newCells.end());
  queues.resize(static_cast<std::size_t>(width));
  for (std::size_t x = 0; x < queues.size(); ++x) {
    if (x < newQueues.size()) {
      queues[x].assign(newQueues[x].begin(), newQueues[x].end());
    } else {
      queues[x].clear();
    }
  }
  Derive();
}

// Has to run after every change of the size or the cells, since all the tables below are computed
// from them.
void BoardModel::Derive() {
  roadCells = static_cast<std::int32_t>(
      std::count_if(cells.begin(), cells.end(), [](BlockType t) { return t != BlockType::BigObstacle; }));
  obstacles.assign(cells.size(), FREE);
  walled.assign(cells.size(), 0);
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      if (Cell(x, y) == BlockType::BigObstacle) obstacles[Index(x, y)] = OBSTACLE;
      walled[Index(x, y)] = WallNear(x, y) ? 1 : 0;
    }
  }
  // One extra row stands for y = -1, where queued vehicles wait. With a width of 5, (2, -1) is
  // entry 2 and (2, 0) is entry 7. Each entry has one bit per direction.
  crossings.assign(static_cast<std::size_t>(width * (height + 1)), 0);
  for (std::int32_t y = -1; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      for (const Direction d : {Direction::Right, Direction::Left, Direction::Up, Direction::Down}) {
        if (Crossable(x, y, d)) crossings[static_cast<std::size_t>(x + (y + 1) * width)] |= 1u << static_cast<int>(d);
      }
    }
  }
}

BoardState BoardModel::Initial() const {
  BoardState state;
  Initial(state);
  return state;
}

void BoardModel::Initial(BoardState& out) const {
  out.vehicles.clear();
  out.released.assign(static_cast<std::size_t>(width), 0);
}

// A step is stopped by a wall on either side of the shared edge: going right from (2, 3), by
// BarricadeRight on (2, 3) or BarricadeLeft on (3, 3). Row -1 has no cells to look up, and from
// there only Up leads onto the board.
bool BoardModel::Crossable(std::int32_t x, std::int32_t y, Direction d) const {
  const std::int32_t nx = x + StepX(d);
  const std::int32_t ny = y + StepY(d);
  if (nx < 0 || nx >= width || ny < 0 || ny >= height) return false;
  if (y >= 0 && WallOn(Cell(x, y), d)) return false;
  return !WallOn(Cell(nx, ny), Input::Opposite(d));
}

bool BoardModel::WallAround(std::int32_t x, std::int32_t y) const { return walled[Index(x, y)] != 0; }

// True when any of the cell's four edges has a wall, whether the cell itself or the neighbour
// across that edge carries it.
bool BoardModel::WallNear(std::int32_t x, std::int32_t y) const {
  constexpr Direction kAll[] = {Direction::Right, Direction::Left, Direction::Up, Direction::Down};
  for (const Direction d : kAll) {
    if (WallOn(Cell(x, y), d)) return true;
    const std::int32_t nx = x + StepX(d);
    const std::int32_t ny = y + StepY(d);
    if (nx >= 0 && nx < width && ny >= 0 && ny < height && WallOn(Cell(nx, ny), Input::Opposite(d))) return true;
  }
  return false;
}

void BoardModel::Occupancy(const BoardState& state, std::vector<std::uint8_t>& out) const {
  out = obstacles;
  for (const ModelVehicle& v : state.vehicles) {
    for (int i = 0; i < v.length; ++i) {
      // Parts still in the queue have a negative y and no entry in the grid.
      const std::int32_t py = v.PartY(i);
      if (py >= 0) out[Index(v.PartX(i), py)] = VEHICLE;
    }
  }
}

// Counts the free cells ahead up to an edge, a wall or an occupied cell. The starting cell is not
// tested, so a vehicle can start from its own head or tail. With no walls, going right from (0, 0)
// towards a vehicle part at (3, 0) gives 2.
std::int32_t BoardModel::Run(const std::vector<std::uint8_t>& occupied, std::int32_t x, std::int32_t y,
                             Direction d) const {
  std::int32_t steps = 0;
  while (CanCross(x, y, d)) {
    x += StepX(d);
    y += StepY(d);
    if (occupied[Index(x, y)] != FREE) break;
    ++steps;
  }
  return steps;
}

// Returns the index of the vehicle whose head is at the cell, -2 for the front of an open queue
// and -1 for nothing. The other parts of a vehicle do not name it.
int BoardModel::VehicleAt(const BoardState& state, std::int32_t x, std::int32_t y) const {
  if (y < 0) return x >= 0 && x < width && QueueOpen(state, x) ? -2 : -1;
  for (std::size_t i = 0; i < state.vehicles.size(); ++i) {
    if (state.vehicles[i].x == x && state.vehicles[i].y == y) return static_cast<int>(i);
  }
  return -1;
}

// A false result leaves the state unchanged, because the checks come before the first write.
bool BoardModel::Apply(BoardState& state, const Swipe& swipe, bool* uncertain) const {
  std::vector<std::uint8_t> occupied;
  Occupancy(state, occupied);
  return Apply(state, swipe, occupied, uncertain);
}

// Looks at the walls around the head and around the first cell of the turn. That cell must be on
// the board, which holds in Drive because Run has already found at least one step.
bool BoardModel::TurnNearWall(const ModelVehicle& v, Direction d) const {
  return v.length > 1 && (WallAround(v.x, v.y) || WallAround(v.x + StepX(d), v.y + StepY(d)));
}

bool BoardModel::Apply(BoardState& state, const Swipe& swipe, const std::vector<std::uint8_t>& occupied,
                       bool* uncertain) const {
  const int which = VehicleAt(state, swipe.x, swipe.y);
  if (which == -1) return false;
  if (which == -2) return swipe.direction == Direction::Up && EnterFromQueue(state, swipe.x, occupied);
  return Drive(state, static_cast<std::size_t>(which), swipe.direction, occupied, uncertain);
}

// Expects an open queue, which VehicleAt has checked; otherwise the read of the next length could
// go past its end.
bool BoardModel::EnterFromQueue(BoardState& state, std::int32_t x, const std::vector<std::uint8_t>& occupied) const {
  const auto column = static_cast<std::size_t>(x);
  const std::int32_t steps = Run(occupied, x, -1, Direction::Up);
  if (steps == 0) return false;
  ModelVehicle v;
  v.x = static_cast<std::int8_t>(x);
  // Counting starts at row -1, so 3 free cells put the head at y = 2. A vehicle of length 5 then
  // still has two parts below the board.
  v.y = static_cast<std::int8_t>(steps - 1);
  v.heading = Direction::Up;
  v.length = static_cast<std::int8_t>(queues[column][state.released[column]]);
  ++state.released[column];
  state.vehicles.push_back(v);
  return true;
}

bool BoardModel::QueueOpen(const BoardState& state, std::int32_t x) const {
  const auto column = static_cast<std::size_t>(x);
  // released is both the number of vehicles gone and the index of the next one, so the two being
  // equal means the queue is empty.
  if (state.released[column] >= queues[column].size()) return false;
  for (const ModelVehicle& v : state.vehicles) {
    if (v.x == x && !v.WhollyOnBoard()) return false;  // the front is half in: it is named by its head
  }
  return true;
}

bool BoardModel::Drive(BoardState& state, std::size_t which, Direction d, const std::vector<std::uint8_t>& occupied,
                       bool* uncertain) const {
  ModelVehicle& v = state.vehicles[which];
  switch (d) {
    case Direction::Right:
      if (v.x >= width - 1) return false;
      break;
    case Direction::Left:
      if (v.x <= 0) return false;
      break;
    case Direction::Up:
      if (v.y >= height - 1) return false;
      break;
    case Direction::Down:
      // A vehicle with parts still in the queue cannot go down, so it never returns there.
      if (v.y < 1 || !v.WhollyOnBoard()) return false;
      break;
  }

  std::int32_t steps = 0;
  if (d == Input::Opposite(v.heading)) {
    // Backing up: the tail leads, the vehicle keeps its heading.
    steps = Run(occupied, v.PartX(v.length - 1), v.PartY(v.length - 1), d);
    if (steps == 0) return false;
  } else {
    steps = Run(occupied, v.x, v.y, d);
    if (steps == 0) return false;
    // A vehicle of length 4 needs 3 free cells beside its head, so a run of 2 refuses the turn.
    if (Perpendicular(d, v.heading)) {
      // A turn keeps its new lane only once the whole body is in it.
      if (steps < v.length - 1) return false;
      // The turn is refused and reported as uncertain. The flag is only ever set here, so the
      // caller has to clear it beforehand.
      if (TurnNearWall(v, d)) {
        if (uncertain != nullptr) *uncertain = true;
        return false;
      }
    }
    v.heading = d;
  }
  // The head moves by the whole run, also when backing up, where the run was measured from the
  // tail.
  v.x = static_cast<std::int8_t>(v.x + steps * StepX(d));
  v.y = static_cast<std::int8_t>(v.y + steps * StepY(d));
  return true;
}

void BoardModel::Successors(const BoardState& state, std::vector<std::pair<Swipe, BoardState>>& out,
                            bool* uncertain) const {
  out.clear();
  std::vector<std::uint8_t> occupied;
  Occupancy(state, occupied);
  // One scratch state serves all the swipes, so each successor is copied into out.
  BoardState next;
  ForEachSuccessor(state, occupied, next, uncertain,
                   [&out](const Swipe& swipe, const BoardState& successor, std::size_t) { out.emplace_back(swipe, successor); });
}

std::int32_t BoardModel::FilledCells(const BoardState& state) const {
  // Only a vehicle heading up out of its queue has parts off the board.
  std::int32_t filled = 0;
  for (const ModelVehicle& v : state.vehicles) {
    // Length 3 with the head at y = 1 fills 2 cells; from y = 2 on it fills all 3.
    filled += v.heading == Direction::Up ? std::clamp<std::int32_t>(v.y + 1, 0, v.length) : v.length;
  }
  return filled;
}

// True for a vehicle partly in its queue that can neither go ahead nor turn, whatever the others
// do. Only walls, edges and big obstacles count, since other vehicles may still move away.
bool BoardModel::Frozen(const ModelVehicle& v) const {
  if (v.WhollyOnBoard() || v.heading != Direction::Up || v.y < 0) return false;
  const bool aheadShut = !CanCross(v.x, v.y, Direction::Up) || Cell(v.x, v.y + 1) == BlockType::BigObstacle;
  if (!aheadShut) return false;
  for (const Direction side : {Direction::Left, Direction::Right}) {
    std::int32_t x = v.x;
    std::int32_t room = 0;
    while (CanCross(x, v.y, side) && Cell(x + StepX(side), v.y) != BlockType::BigObstacle) {
      x += StepX(side);
      ++room;
    }
    // The same room that Drive demands of a turn, and at least one cell: length 3 needs 2.
    if (room >= std::max(1, v.length - 1)) return false;
  }
  return true;
}

bool BoardModel::HasSealedHole(const BoardState& state) const {
  std::vector<std::uint8_t> occupied;
  Occupancy(state, occupied);
  std::vector<std::uint8_t> seen;
  std::vector<std::int32_t> stack;
  return HasSealedHole(state, occupied, seen, stack);
}

// Flood-fills each region of free cells. A region is sealed when no vehicle borders it across an
// open edge and no queue with vehicles left opens into it. seen and stack are scratch space that
// callers can reuse between calls.
bool BoardModel::HasSealedHole(const BoardState& state, const std::vector<std::uint8_t>& occupied,
                               std::vector<std::uint8_t>& seen, std::vector<std::int32_t>& stack) const {
  seen.assign(occupied.size(), 0);
  constexpr Direction kAll[] = {Direction::Right, Direction::Left, Direction::Up, Direction::Down};
  for (std::int32_t start = 0; start < static_cast<std::int32_t>(occupied.size()); ++start) {
    if (occupied[static_cast<std::size_t>(start)] != FREE || seen[static_cast<std::size_t>(start)]) continue;
    bool reachable = false;
    stack.assign(1, start);
    seen[static_cast<std::size_t>(start)] = 1;
    while (!stack.empty()) {
      const std::int32_t at = stack.back();
      stack.pop_back();
      const std::int32_t x = at % width;
      const std::int32_t y = at / width;
      if (y == 0 && CanCross(x, -1, Direction::Up)) {
        const auto column = static_cast<std::size_t>(x);
        if (state.released[column] < queues[column].size()) reachable = true;
      }
      for (const Direction d : kAll) {
        if (!CanCross(x, y, d)) continue;
        const std::int32_t next = x + StepX(d) + (y + StepY(d)) * width;
        const std::uint8_t what = occupied[static_cast<std::size_t>(next)];
        if (what == VEHICLE) reachable = true;
        if (what != FREE || seen[static_cast<std::size_t>(next)]) continue;
        // Marked when pushed, not when popped, so that no cell enters the stack twice.
        seen[static_cast<std::size_t>(next)] = 1;
        stack.push_back(next);
      }
    }
    // Tested only after the whole region is marked; stopping early would let its remaining cells
    // start a region of their own and look sealed.
    if (!reachable) return true;
  }
  return false;
}

// Adds the vehicles still queued to those partly on the board: a queue of 4 with 3 released, the
// last of them half in, gives 2.
std::int32_t BoardModel::VehiclesNotWhollyIn(const BoardState& state) const {
  std::int32_t count = 0;
  for (std::size_t x = 0; x < queues.size(); ++x) {
    count += static_cast<std::int32_t>(queues[x].size()) - state.released[x];
  }
  for (const ModelVehicle& v : state.vehicles) count += v.WhollyOnBoard() ? 0 : 1;
  return count;
}

}  // namespace OrvelGames::Solver
