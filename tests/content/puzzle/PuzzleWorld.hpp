// PuzzleWorld: a real engine with the puzzle scene and one level built from inline JSON
// through the shipped templates, plus helpers to swipe, wait and look at the board.
#pragma once

#include "content/levels/LevelFile.hpp"

#include "game/board/Direction.hpp"
#include "game/board/Grid.hpp"
#include "game/core/EventManager.hpp"
#include "game/vehicles/BlockVehicle.hpp"

#include "engine/input/FingerPath.hpp"
#include "tests/support/World.hpp"

#include <string>
#include <vector>

namespace puzzle_test {

// Records every event of type E sent while it lives.
template <class E>
struct Recorder {
  std::vector<E> events;
  Recorder() { OrvelGames::Systems::EventSystem::EventManager::RegisterHandler<&Recorder::Handle>(this); }
  ~Recorder() { OrvelGames::Systems::EventSystem::EventManager::UnregisterHandler<&Recorder::Handle>(this); }
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;
  void Handle(const E& e) { events.push_back(e); }
  std::size_t size() const { return events.size(); }
};

class PuzzleWorld {
 public:
  explicit PuzzleWorld(const std::string& levelJson, double fps = 60.0);

  engine::testing::World world;
  content::LevelFile level;

  OrvelGames::Grid::Grid& grid();
  // The vehicle whose head is at (x, y) (the queue's front for row -1); fails the test if none.
  OrvelGames::Vehicle::BlockVehicle& Vehicle(int x, int y);
  // The vehicles waiting in column x's queue, front first.
  std::vector<OrvelGames::Vehicle::VehicleBase*> Queue(int x);
  // Where a finger lands to pick the vehicle (screen pixels).
  engine::Vector2 ScreenPointOf(const OrvelGames::Vehicle::BlockVehicle& vehicle);
  // A finger path starting on `vehicle`, played from the next frame.
  void Play(engine::FingerPath path);
  // A swipe of 40 scaled units on the vehicle in `direction`.
  void Swipe(OrvelGames::Vehicle::BlockVehicle& vehicle, OrvelGames::Input::Direction direction);
  // Steps until no vehicle moves, shakes or waits and the queues have slid (false on timeout).
  bool Settle(int maxFrames = 3000);
  // Swipes and settles.
  void Move(int x, int y, OrvelGames::Input::Direction direction);
  // Cell of a world position on the board (rounded).
  engine::Vector2Int CellOf(const engine::Vector3& world);
};

}  // namespace puzzle_test
