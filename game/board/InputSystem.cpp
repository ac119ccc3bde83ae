// The input gate, the first-touch report and the relaying of pointer events.
#include "game/board/InputSystem.hpp"

#include "game/board/InputCanvas.hpp"
#include "game/core/EventExtensions.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/events/InputEvents.hpp"

#include "engine/core/Objects.hpp"

namespace OrvelGames::Systems::Input {
namespace {

using EventSystem::EventManager;

}  // namespace

// Passes each pointer call from the canvas to the matching listener list, provided canGetInput is
// set. Level and tutorial events drive the two flags behind this, through handlers registered here
// and removed both in DeInitialize and in the destructor.
void InputSystem::Initialize() {
  BaseSystem<InputSystem>::Initialize();
  EventManager::RegisterHandler<&InputSystem::OnLevelLoaded>(this);
  EventManager::RegisterHandler<&InputSystem::OnLevelUnloaded>(this);
  EventManager::RegisterHandler<&InputSystem::OnTutorialAppearingCompleted>(this);
}

InputSystem::~InputSystem() {
  EventManager::UnregisterHandler<&InputSystem::OnLevelLoaded>(this);
  EventManager::UnregisterHandler<&InputSystem::OnLevelUnloaded>(this);
  EventManager::UnregisterHandler<&InputSystem::OnTutorialAppearingCompleted>(this);
}

void InputSystem::DeInitialize() {
  BaseSystem<InputSystem>::DeInitialize();
  EventManager::UnregisterHandler<&InputSystem::OnLevelLoaded>(this);
  EventManager::UnregisterHandler<&InputSystem::OnLevelUnloaded>(this);
  EventManager::UnregisterHandler<&InputSystem::OnTutorialAppearingCompleted>(this);
}

void InputSystem::Start() {
  if (InputCanvas* canvas = inputCanvas()) canvas->SetCanvasProperties(this);
}

InputCanvas* InputSystem::inputCanvas() {
  // The scene is searched only while the handle is empty; later calls reuse the canvas found.
  if (!_inputCanvas) _inputCanvas = engine::FindObjectOfType<InputCanvas>();
  return _inputCanvas.Get();
}

// Loading rearms the first-touch report but leaves the gate as it is.
void InputSystem::OnLevelLoaded(const Levels::Events::LevelLoadedEvent&) { isFirstInputGiven = false; }

// This also cuts off a touch under way: its up and drag-end calls are then dropped, so listeners
// cannot count on an end for every start.
void InputSystem::OnLevelUnloaded(const Levels::Events::LevelUnloadedEvent&) { canGetInput = false; }

void InputSystem::OnTutorialAppearingCompleted(const Tutorial::TutorialAppearingCompletedEvent&) {
  canGetInput = true;
}

void InputSystem::PointerDown() {
  if (!canGetInput) return;
  // The first touch is reported before the down listeners run. A touch made while the gate is
  // closed does not count as the first.
  FirstInputCheck();
  OnDown.Invoke();
}

void InputSystem::PointerUp() {
  if (canGetInput) OnUp.Invoke();
}

void InputSystem::PointerClick(engine::Vector2 point) {
  if (canGetInput) OnTap.Invoke(point);
}

void InputSystem::DragStart(engine::Vector2 delta) {
  if (canGetInput) OnPanBegan.Invoke(delta);
}

void InputSystem::DragExecuting(engine::Vector2 delta) {
  if (canGetInput) OnPanExecuting.Invoke(delta);
}

void InputSystem::DragEnd(engine::Vector2 delta) {
  if (canGetInput) OnPanEnded.Invoke(delta);
}

void InputSystem::FirstInputCheck() {
  if (isFirstInputGiven) return;
  // The flag changes after the send, so a handler running during it still reads IsFirstInputGiven
  // as false.
  EventExtensions::Send(FirstInputEvent::Create());
  isFirstInputGiven = true;
}

}  // namespace OrvelGames::Systems::Input
