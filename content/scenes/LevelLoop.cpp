// Level after level: scene reloads, spawning, the win and the pause before the next level.
#include "content/scenes/LevelLoop.hpp"

#include "content/levels/LevelImporter.hpp"
#include "content/scenes/PuzzleScene.hpp"
#include "content/templates/BoardGeometry.hpp"

#include "game/board/Constants.hpp"
#include "game/board/Direction.hpp"
#include "game/board/InputSystem.hpp"
#include "game/board/VehicleInput.hpp"
#include "game/core/EventExtensions.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/Orvel.hpp"
#include "game/core/events/GameStateEvents.hpp"
#include "game/core/events/LevelEvents.hpp"
#include "game/vehicles/BlockVehicle.hpp"
#include "game/vehicles/VehicleSpawner.hpp"

#include "engine/core/Application.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Screen.hpp"
#include "engine/input/Keyboard.hpp"
#include "engine/render/Camera.hpp"

#include <string>

namespace content {
namespace {

using OrvelGames::Systems::EventSystem::EventManager;

}  // namespace

// Plays a list of level files one after another in the coroutine Play, which Start launches once.
// For each round Play reads the file, replaces the puzzle scene, spawns the level and then sleeps
// until won or restart is set. HandleProgressChanged sets won and Update sets restart, both only
// while ready is true, and Play alone switches ready on and off. The remaining handlers only log.
void LevelLoop::Start() {
  if (levels.empty()) {
    engine::Log::Error("LevelLoop: no levels to play");
    return;
  }
  index = startIndex < levels.size() ? startIndex : 0;
  number = firstLevelNumber;
  StartRoutine(Play());
}

void LevelLoop::Update() {
  // A restart is accepted only between the ready line and the win, so pressing R during loading or
  // in the pause after a win does nothing.
  if (ready && !won && engine::Keyboard::GetKeyDown(engine::KeyCode::R)) restart = true;
}

void LevelLoop::OnEnable() {
  EventManager::RegisterHandler(this, &LevelLoop::HandleProgressChanged);
  EventManager::RegisterHandler(this, &LevelLoop::HandleVehicleReceivedInput);
  EventManager::RegisterHandler(this, &LevelLoop::HandleVehicleStoppedMoving);
  EventManager::RegisterHandler(this, &LevelLoop::HandleFirstInput);
}

void LevelLoop::OnDisable() {
  EventManager::UnregisterHandler(this, &LevelLoop::HandleProgressChanged);
  EventManager::UnregisterHandler(this, &LevelLoop::HandleVehicleReceivedInput);
  EventManager::UnregisterHandler(this, &LevelLoop::HandleVehicleStoppedMoving);
  EventManager::UnregisterHandler(this, &LevelLoop::HandleFirstInput);
}

// Past the last level the list continues at loopIndex, or at 0 if that lies outside the list. With
// five levels and loopIndex 2, index 4 is followed by 2; with loopIndex 9 it is followed by 0.
std::size_t LevelLoop::NextIndex(std::size_t i) const {
  if (i + 1 < levels.size()) return i + 1;
  return loopIndex < levels.size() ? loopIndex : 0;
}

engine::Routine LevelLoop::Play() {
  std::size_t unreadable = 0;
  while (true) {
    LevelFile level;
    try {
      level = LevelFile::Read(levels[index]);
    } catch (const LevelFileError& e) {
      engine::Log::Error("LevelLoop: skipping a level that cannot be played: {}", e.what());
      // Counts failures in a row, as a successful read resets it to zero. With three levels, the
      // third failure in succession ends the game instead of looping forever without a wait.
      if (++unreadable >= levels.size()) {
        engine::Log::Error("LevelLoop: no level of the list can be played; stopping");
        engine::Application::Quit();
        co_return;
      }
      // A skipped file moves the index but not the number, so the player's level numbers stay
      // consecutive.
      index = NextIndex(index);
      continue;
    }
    unreadable = 0;

    // Sent before the unload, while the old level's objects still exist for listeners to release.
    // It also goes out before the very first level, when there is no scene to unload.
    OrvelGames::EventExtensions::Send(OrvelGames::Systems::Levels::Events::LevelUnloadedEvent::Create());
    if (puzzleScene.isLoaded()) {
      const auto unload = engine::SceneManager::UnloadSceneAsync(puzzleScene);
      // The lambda holds a plain pointer; the local unload keeps the operation alive while the
      // coroutine is suspended.
      co_await engine::WaitUntil{[op = unload.get()] { return op->isDone(); }};
    }
    puzzleScene = engine::SceneManager::LoadScene(scenes::PUZZLE_SCENE, engine::LoadSceneMode::Additive);
    co_await engine::NextFrame{};
    engine::SceneManager::SetActiveScene(puzzleScene);
    // Until here won still holds the last level's win. Clearing it before spawning is harmless
    // because ready is false, so progress reported while the level is being built cannot count as
    // a win.
    won = false;
    scenes::SpawnLevel(LevelImporter::Import(level), level, number);
    if (auto* input = OrvelGames::Systems::Orvel::FindRegisteredSystem<OrvelGames::Systems::Input::InputSystem>()) {
      input->EnableInput();  // no tutorial opens the gate
    }
    ++started;
    // The queues build their vehicles when they start; the rig frames the board at the end
    // of that frame.
    co_await engine::NextFrame{};
    // The end of the frame comes after the camera has framed the board, so the screen positions
    // logged below match what is shown.
    co_await engine::WaitForEndOfFrame{};
    ready = true;
    engine::Log::Info("Level {} ready: {} ({}x{}), screen {}x{}", number, levels[index].filename().string(),
                      level.width, level.height, engine::Screen::width(), engine::Screen::height());
    LogQueueFronts();

    co_await engine::WaitUntil{[this] { return won || restart; }};
    // Closes the level to further wins and restarts during the pause and the next load.
    ready = false;
    // Tested before the win, so if both flags were set before the routine resumed, the level is
    // played again. The same index and number are kept, and the file is read afresh, so changes
    // made to it on disk take effect.
    if (restart) {
      restart = false;
      engine::Log::Info("Level {} restarted", number);
      continue;
    }
    // Only the path after a win waits, advances the number and moves to the next file.
    co_await engine::WaitForSeconds{nextLevelDelay};
    ++number;
    index = NextIndex(index);
  }
}

// Logs one line for each queue whose front is a block vehicle with blocks. Play calls it after
// framing, because the projection depends on the camera's final position.
void LevelLoop::LogQueueFronts() {
  engine::GameObject* cameraObject = engine::FindWithTag(OrvelGames::Constants::MAIN_CAMERA_TAG);
  const engine::Camera* camera = cameraObject == nullptr ? nullptr : cameraObject->GetComponent<engine::Camera>();
  if (camera == nullptr) return;
  for (auto* spawner : engine::FindObjectsOfType<OrvelGames::Vehicle::VehicleSpawner>()) {
    const auto waiting = spawner->SpawnedVehicles();
    if (waiting.empty()) continue;
    auto* front = dynamic_cast<OrvelGames::Vehicle::BlockVehicle*>(waiting.front());
    if (front == nullptr || front->Blocks.empty()) continue;
    // The middle of the head block's roof: nothing of the same height hides it.
    const engine::Vector3 aim =
        front->Blocks[0]->position() + engine::Vectors::up * (geometry::BLOCK_BOTTOM + geometry::BLOCK_HEIGHT * 0.5f);
    const engine::Vector3 screen = camera->WorldToScreenPoint(aim);
    engine::Log::Info("Queue front: column {} length {} at screen {:.0f},{:.0f}", spawner->Column,
                      front->Blocks.size(), screen.x, screen.y);
  }
}

void LevelLoop::HandleProgressChanged(const OrvelGames::Levels::Events::ProgressChangedEvent& e) {
  // The comparison is exact, so 0.99 is not a win. The other two conditions drop repeated reports
  // of full progress and those that arrive while no level is in play.
  if (e.FillProgress != 1.0f || won || !ready) return;
  // Set before the event is sent, so a progress report raised by one of its listeners cannot
  // announce the win a second time.
  won = true;
  engine::Log::Info("Level {} won", number);
  OrvelGames::EventExtensions::Send(OrvelGames::Systems::GameStates::Events::GameWonEvent::Create(nullptr));
}

void LevelLoop::HandleVehicleReceivedInput(const OrvelGames::Input::Events::VehicleReceivedInputEvent& e) {
  // Both pointers are dereferenced below, so an incomplete event is dropped without a line.
  if (e.Vehicle == nullptr || e.Input == nullptr) return;
  engine::Log::Info("Swipe {} on the vehicle with its head at {},{}",
                    OrvelGames::Input::DirectionName(e.Input->Direction), e.Vehicle->HeadCoordinates->X,
                    e.Vehicle->HeadCoordinates->Y);
}

void LevelLoop::HandleVehicleStoppedMoving(const OrvelGames::Vehicle::Events::VehicleStoppedMovingEvent& e) {
  if (e.Vehicle == nullptr) return;
  engine::Log::Info("Vehicle stopped with its head at {},{} (from {},{})", e.Vehicle->HeadCoordinates->X,
                    e.Vehicle->HeadCoordinates->Y, e.Vehicle->PrevCoordinates->X, e.Vehicle->PrevCoordinates->Y);
}

void LevelLoop::HandleFirstInput(const OrvelGames::Systems::Input::FirstInputEvent&) {
  engine::Log::Info("First input of level {}", number);
}

}  // namespace content
