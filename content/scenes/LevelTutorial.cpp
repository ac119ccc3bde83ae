// The hand or the immediate start of a level.
#include "content/scenes/LevelTutorial.hpp"

#include "content/scenes/TitleAtLaunch.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/board/InputSystem.hpp"
#include "game/core/CameraSystem.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/Orvel.hpp"
#include "game/flow/GameStateSystem.hpp"
#include "game/flow/LevelSystem.hpp"
#include "game/ui/LoadingWindow.hpp"
#include "game/ui/MainMenuWindow.hpp"
#include "game/ui/TutorialSystem.hpp"
#include "game/ui/WindowSystem.hpp"
#include "game/vehicles/VehicleBase.hpp"

#include <cmath>
#include <limits>

namespace content {
namespace {

using namespace OrvelGames::Systems;

// Starts a freshly loaded level once nothing covers the board. The loaded event launches the Begin
// routine and the unloaded event stops it, so a level that goes away while waiting is not started.
// Begin polls TitleUp and Loading, then either places the swipe hand on the vehicle FrontVehicle
// picks or opens the input and starts the game itself. A title that is already disappearing no
// longer counts as up.
bool TitleUp() {
  auto* title = Orvel::GetSystem<Windows::WindowSystem>()->Get<OrvelGames::UI::MainMenuWindow>();
  return title != nullptr && title->gameObject().activeInHierarchy() && !title->IsDisappearing() &&
         (title->IsVisible() || title->IsAppearing());
}

// A level load under way covers the screen with the loading window.
bool Loading() {
  // The window counts as covering while it appears and while it is fully shown, but not once it is
  // fading out, so the level can start under the fade.
  auto* loading = Orvel::GetSystem<Windows::WindowSystem>()->Get<Windows::Loading::LoadingWindow>();
  return loading != nullptr && loading->gameObject().activeInHierarchy() &&
         (loading->IsAppearing() || (loading->IsVisible() && !loading->IsDisappearing()));
}

// The front vehicle of a queue nearest the middle of the screen, or null.
OrvelGames::Vehicle::VehicleBase* FrontVehicle(engine::Camera& camera) {
  OrvelGames::Vehicle::VehicleBase* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (auto* vehicle : engine::FindObjectsOfType<OrvelGames::Vehicle::VehicleBase>()) {
    if (!vehicle->IsFirstInQueue) continue;
    const engine::Vector3 screen = camera.WorldToScreenPoint(vehicle->transform().position());
    // Only the horizontal distance counts. On a screen 1080 wide the middle is 540, so a vehicle
    // at x 600 (60 away) beats one at 300 (240 away); on a tie the one found first stays.
    const float distance = std::abs(screen.x - static_cast<float>(engine::Screen::width()) * 0.5f);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = vehicle;
    }
  }
  return best;
}

}  // namespace

void LevelTutorial::OnEnable() {
  EventSystem::EventManager::RegisterHandler<&LevelTutorial::HandleLevelLoaded>(this);
  EventSystem::EventManager::RegisterHandler<&LevelTutorial::HandleLevelUnloaded>(this);
}

void LevelTutorial::OnDisable() {
  EventSystem::EventManager::UnregisterHandler<&LevelTutorial::HandleLevelLoaded>(this);
  EventSystem::EventManager::UnregisterHandler<&LevelTutorial::HandleLevelUnloaded>(this);
}

void LevelTutorial::HandleLevelUnloaded(const Levels::Events::LevelUnloadedEvent&) { StopAllRoutines(); }

void LevelTutorial::HandleLevelLoaded(const Levels::Events::LevelLoadedEvent&) {
  // A second load event may arrive while an earlier Begin still waits; without this stop both
  // would go on to start the game.
  StopAllRoutines();
  StartRoutine(Begin());
}

engine::Routine LevelTutorial::Begin() {
  // The queues build their vehicles when they start, and the state machine enters Ready.
  co_await engine::NextFrame{};
  co_await engine::WaitWhile{[] { return TitleAtLaunch::Holding() || TitleUp() || Loading(); }};
  auto* states = Orvel::GetSystem<GameStates::GameStateSystem>();
  // Camera and vehicle are looked up after the wait, which can last many frames, so that the
  // choice fits the board as it stands now.
  engine::Camera* camera = Orvel::GetSystem<Cameras::CameraSystem>()->MainCamera();
  OrvelGames::Vehicle::VehicleBase* vehicle = camera != nullptr ? FrontVehicle(*camera) : nullptr;
  if (showHand && Orvel::GetSystem<Levels::LevelSystem>()->HighestLevelNumber() == 1 && vehicle != nullptr) {
    auto* hand = Orvel::GetSystem<Tutorial::TutorialSystem>()->ForceGet<Tutorial::SwipeHandTutorial>();
    if (hand != nullptr) {
      const engine::Vector3 screen = camera->WorldToScreenPoint(vehicle->transform().position());
      hand->transform().SetPosition({screen.x, screen.y, 0.0f});
      hand->Appear();
      engine::Log::Info("Hand tutorial on the vehicle at screen {:.0f},{:.0f}", screen.x, screen.y);
      // Leaves the gate and the start of the game to the hand; falling through would start the
      // level at once beneath it.
      co_return;
    }
  }
  // Also reached when the camera, a front vehicle or the hand is missing, so a first level without
  // its tutorial still becomes playable.
  Orvel::GetSystem<Input::InputSystem>()->EnableInput();
  states->StartGame();
}

}  // namespace content
