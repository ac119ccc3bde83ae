// The game's log of levels, swipes and stops.
#include "content/scenes/LevelLog.hpp"

#include "engine/ui/Text.hpp"
#include "game/ui/LevelPanel.hpp"

#include "content/templates/BoardGeometry.hpp"
#include "content/templates/WindowTemplates.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/ui/GameWonWindow.hpp"
#include "game/ui/LoadingWindow.hpp"
#include "game/ui/WindowSystem.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/Screen.hpp"
#include "engine/render/Camera.hpp"
#include "game/board/Constants.hpp"
#include "game/board/Direction.hpp"
#include "game/board/GridManager.hpp"
#include "game/board/VehicleInput.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/Orvel.hpp"
#include "game/flow/LevelSystem.hpp"
#include "game/vehicles/BlockVehicle.hpp"
#include "game/vehicles/VehicleSpawner.hpp"

namespace content {

using OrvelGames::Systems::EventSystem::EventManager;

// Turns game events into log lines while the component is enabled. A level load stores the number
// to show and starts LogWhenFramed, which waits for the board to be built, framed and uncovered
// before it logs the level and calls LogQueueFronts. A win logs at once and starts LogNextButton,
// which waits for the won window before giving the button's position. The remaining handlers write
// their line straight from the event, using the stored number where they name the level.
void LevelLog::OnEnable() {
  EventManager::RegisterHandler<&LevelLog::HandleLevelLoaded>(this);
  EventManager::RegisterHandler<&LevelLog::HandleGameWon>(this);
  EventManager::RegisterHandler<&LevelLog::HandleLevelUnloaded>(this);
  EventManager::RegisterHandler<&LevelLog::HandleVehicleReceivedInput>(this);
  EventManager::RegisterHandler<&LevelLog::HandleVehicleStoppedMoving>(this);
  EventManager::RegisterHandler<&LevelLog::HandleFirstInput>(this);
}

// Mirrors OnEnable handler for handler; one added there needs its counterpart here, or events
// would still be sent to a disabled or destroyed component.
void LevelLog::OnDisable() {
  EventManager::UnregisterHandler<&LevelLog::HandleLevelLoaded>(this);
  EventManager::UnregisterHandler<&LevelLog::HandleGameWon>(this);
  EventManager::UnregisterHandler<&LevelLog::HandleLevelUnloaded>(this);
  EventManager::UnregisterHandler<&LevelLog::HandleVehicleReceivedInput>(this);
  EventManager::UnregisterHandler<&LevelLog::HandleVehicleStoppedMoving>(this);
  EventManager::UnregisterHandler<&LevelLog::HandleFirstInput>(this);
}

// Falls back to 1 when no LevelSystem is registered.
int LevelLog::LevelNumber() {
  auto* levels = OrvelGames::Systems::Orvel::FindRegisteredSystem<OrvelGames::Systems::Levels::LevelSystem>();
  return levels == nullptr ? 1 : levels->HighestLevelNumber();
}

void LevelLog::HandleLevelLoaded(const OrvelGames::Systems::Levels::Events::LevelLoadedEvent&) {
  // Stored once per load, so the ready, win, first input and unload lines of a level agree even if
  // the highest level number rises in between.
  shownNumber = LevelNumber();
  StartRoutine(LogWhenFramed());
}

engine::Routine LevelLog::LogWhenFramed() {
  // One frame lets the queues run their Starts, and the end of that frame comes after the camera
  // has framed the board. Measuring earlier could find no vehicles or give positions from the old
  // framing.
  co_await engine::NextFrame{};
  co_await engine::WaitForEndOfFrame{};
  // Touches reach the board once the loading window has faded out.
  co_await engine::WaitWhile{[] {
    auto* windows = OrvelGames::Systems::Orvel::GetSystem<OrvelGames::Systems::Windows::WindowSystem>();
    auto* loading = windows->Get<OrvelGames::Systems::Windows::Loading::LoadingWindow>();
    // A window that is fading out still counts as present. If there is no loading window, the wait
    // ends at once.
    return loading != nullptr && (loading->IsVisible() || loading->IsDisappearing());
  }};
  const auto* board = engine::FindObjectOfType<OrvelGames::Grid::GridManager>();
  auto* levels = OrvelGames::Systems::Orvel::FindRegisteredSystem<OrvelGames::Systems::Levels::LevelSystem>();
  // Missing pieces do not suppress the line: without a current level the ID is empty, and without
  // a board the size reads 0x0.
  engine::Log::Info("Level {} ready: {} ({}x{}), screen {}x{}", shownNumber,
                    levels != nullptr && levels->CurrentLevel() != nullptr ? levels->CurrentLevel()->ID() : "",
                    board == nullptr ? 0 : board->width, board == nullptr ? 0 : board->height, engine::Screen::width(),
                    engine::Screen::height());
  if (const auto* label = engine::FindObjectOfType<OrvelGames::UI::LevelPanel>(); label != nullptr && label->levelText) {
    engine::Log::Info("Level label: {}", label->levelText->text());
  }
  LogQueueFronts();
}

// Keeps no state and reads the scene as it stands, so the positions hold only for the camera and
// screen size at the time of the call. Without a main camera it logs nothing.
void LevelLog::LogQueueFronts() {
  engine::GameObject* cameraObject = engine::FindWithTag(OrvelGames::Constants::MAIN_CAMERA_TAG);
  const engine::Camera* camera = cameraObject == nullptr ? nullptr : cameraObject->GetComponent<engine::Camera>();
  if (camera == nullptr) return;
  for (auto* spawner : engine::FindObjectsOfType<OrvelGames::Vehicle::VehicleSpawner>()) {
    const auto waiting = spawner->SpawnedVehicles();
    if (waiting.empty()) continue;
    // Only block vehicles have the block list that is needed for aiming, so a front vehicle of
    // another kind is passed over, as is one without blocks.
    auto* front = dynamic_cast<OrvelGames::Vehicle::BlockVehicle*>(waiting.front());
    if (front == nullptr || front->Blocks.empty()) continue;
    // The middle of the head block's roof: nothing of the same height hides it.
    const engine::Vector3 aim =
        front->Blocks[0]->position() + engine::Vectors::up * (geometry::BLOCK_BOTTOM + geometry::BLOCK_HEIGHT * 0.5f);
    // The world point is projected to pixels, and the log rounds them to whole numbers:
    // 540.4,300.2 is written as 540,300.
    const engine::Vector3 screen = camera->WorldToScreenPoint(aim);
    engine::Log::Info("Queue front: column {} length {} at screen {:.0f},{:.0f}", spawner->Column,
                      front->Blocks.size(), screen.x, screen.y);
  }
}

void LevelLog::HandleGameWon(const OrvelGames::Systems::GameStates::Events::GameWonEvent&) {
  engine::Log::Info("Level {} won", shownNumber);
  StartRoutine(LogNextButton());
}

engine::Routine LevelLog::LogNextButton() {
  using OrvelGames::Systems::Windows::WindowSystem;
  // The win event can arrive before the window is up, and its layout is of use only once it is
  // shown. The routine keeps waiting for as long as the window is missing or not visible.
  co_await engine::WaitUntil{[] {
    auto* window = OrvelGames::Systems::Orvel::GetSystem<WindowSystem>()->Get<OrvelGames::UI::GameWonWindow>();
    return window != nullptr && window->IsVisible();
  }};
  // Looked up again because the pointer in the wait condition is local to that lambda. The
  // condition has just found the window, so it is used without another null check.
  auto* window = OrvelGames::Systems::Orvel::GetSystem<WindowSystem>()->Get<OrvelGames::UI::GameWonWindow>();
  for (auto* rect : window->GetComponentsInChildren<engine::RectTransform>()) {
    // The button is found by its template name among all the window's descendants, so renaming it
    // in the template without NEXT_BUTTON would silently drop this line.
    if (rect->name() != templates::NEXT_BUTTON) continue;
    const engine::Vector2 center = rect->GetScreenRect().center();
    engine::Log::Info("Next button at screen {:.0f},{:.0f}", center.x, center.y);
  }
}

void LevelLog::HandleLevelUnloaded(const OrvelGames::Systems::Levels::Events::LevelUnloadedEvent&) {
  auto* windows = OrvelGames::Systems::Orvel::GetSystem<OrvelGames::Systems::Windows::WindowSystem>();
  auto* loading = windows->Get<OrvelGames::Systems::Windows::Loading::LoadingWindow>();
  // Only a visible window gives "yes"; a missing one gives "no". Unlike the wait in LogWhenFramed,
  // this does not ask whether the window is fading out.
  engine::Log::Info("Level {} unloaded behind the loading window: {}", shownNumber,
                    loading != nullptr && loading->IsVisible() ? "yes" : "no");
}

void LevelLog::HandleVehicleReceivedInput(const OrvelGames::Input::Events::VehicleReceivedInputEvent& e) {
  // An event without a vehicle or an input has nothing to describe and is dropped, since both are
  // dereferenced below.
  if (e.Vehicle == nullptr || e.Input == nullptr) return;
  engine::Log::Info("Swipe {} on the vehicle with its head at {},{}",
                    OrvelGames::Input::DirectionName(e.Input->Direction), e.Vehicle->HeadCoordinates->X,
                    e.Vehicle->HeadCoordinates->Y);
}

void LevelLog::HandleVehicleStoppedMoving(const OrvelGames::Vehicle::Events::VehicleStoppedMovingEvent& e) {
  if (e.Vehicle == nullptr) return;
  // The head's current cell comes first and the previous one in brackets, so a line can be matched
  // with the swipe logged before it.
  engine::Log::Info("Vehicle stopped with its head at {},{} (from {},{})", e.Vehicle->HeadCoordinates->X,
                    e.Vehicle->HeadCoordinates->Y, e.Vehicle->PrevCoordinates->X, e.Vehicle->PrevCoordinates->Y);
}

void LevelLog::HandleFirstInput(const OrvelGames::Systems::Input::FirstInputEvent&) {
  engine::Log::Info("First input of level {}", shownNumber);
}

}  // namespace content
