// Hints and the stuck verdict on the board in the scene.
#include "game/assist/PuzzleAssistant.hpp"

#include "game/assist/BoardCalm.hpp"
#include "game/assist/LiveBoard.hpp"
#include "game/board/GridManager.hpp"
#include "game/core/AccessibilitySystem.hpp"
#include "game/core/Orvel.hpp"
#include "game/core/EventManager.hpp"
#include "game/vehicles/BlockVehicle.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/KeyCode.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Keyboard.hpp"
#include "engine/tween/Tweens.hpp"

namespace OrvelGames::Assist {
namespace {

using Systems::EventSystem::EventManager;
using Accessibility = Systems::Accessibility::AccessibilitySystem;

constexpr float HAND_HEIGHT = 0.95f;  // world units from the head block's base to the fingertip
constexpr float HAND_SLIDE = 0.8f;    // world units the hand slides the swipe's way
constexpr float HAND_PERIOD = 0.7f;   // seconds of one slide

// The vehicle a swipe names, as the player would find it.
Vehicle::BlockVehicle* VehicleOf(const Solver::Swipe& swipe) {
  for (auto* vehicle : engine::FindObjectsOfType<Vehicle::BlockVehicle>()) {
    const auto& head = *vehicle->HeadCoordinates;
    if (head.X == swipe.x && head.Y == swipe.y && (swipe.y >= 0 || vehicle->IsFirstInQueue)) return vehicle;
  }
  return nullptr;
}

}  // namespace

void PuzzleAssistant::OnEnable() {
  EventManager::RegisterHandler<&PuzzleAssistant::HandleVehicleStoppedMoving>(this);
  EventManager::RegisterHandler<&PuzzleAssistant::HandleVehicleReceivedInput>(this);
}

void PuzzleAssistant::OnDisable() {
  EventManager::UnregisterHandler<&PuzzleAssistant::HandleVehicleStoppedMoving>(this);
  EventManager::UnregisterHandler<&PuzzleAssistant::HandleVehicleReceivedInput>(this);
  CancelSearch();
}

void PuzzleAssistant::OnDestroy() { CancelSearch(); }

void PuzzleAssistant::HandleVehicleStoppedMoving(const Vehicle::Events::VehicleStoppedMovingEvent&) {
  checkPending = true;
}

void PuzzleAssistant::HandleVehicleReceivedInput(const Input::Events::VehicleReceivedInputEvent&) {
  HideHint();
  CancelSearch();
  verdict = Solver::Verdict::Unknown;
  if (toastStays) Say("", false);
}

void PuzzleAssistant::Update() {
  if (engine::Keyboard::GetKeyDown(engine::KeyCode::H)) ShowHint();
  if (engine::Keyboard::GetKeyDown(engine::KeyCode::B)) ToggleColorBlindMode();
  if (engine::Keyboard::GetKeyDown(engine::KeyCode::M)) ToggleReducedMotion();
  if (!boardSized && !search.Running() && !BoardBusy()) {
    if (BoardHasVehicles() && LiveBoard::Read(nextBoard)) {
      search.Prepare(nextBoard);
      boardSized = true;
    }
  }
  if (const auto result = search.Poll()) FinishStuckSearch(*result);
  if (checkPending && !search.Running() && !BoardBusy()) {
    checkPending = false;
    StartStuckSearch();
  }
  if (toastLeft > 0.0f && !toastStays) {
    toastLeft -= engine::Time::unscaledDeltaTime();
    if (toastLeft <= 0.0f) Say("", false);
  }
}

std::optional<Solver::Swipe> PuzzleAssistant::ShowHint() {
  HideHint();
  if (BoardBusy()) return std::nullopt;
  const auto board = LiveBoard::Read();
  if (!board || board->model.IsWon(board->state)) return std::nullopt;
  const auto result = Solver::Solve(board->model, board->state, Solver::Search::Fast, {.maxStates = hintSearchStates});
  if (result.verdict != Solver::Verdict::Solved || result.swipes.empty()) {
    if (result.verdict == Solver::Verdict::Unsolvable) Say(NO_HINT_TEXT, false);
    return std::nullopt;
  }
  hint = result.swipes.front();
  Vehicle::BlockVehicle* vehicle = VehicleOf(*hint);
  if (hintHandPrefab != nullptr && vehicle != nullptr && !vehicle->Blocks.empty()) {
    const auto* manager = engine::FindObjectOfType<Grid::GridManager>();
    const engine::Vector2 step = Input::DirectionVector(hint->direction);
    engine::Vector3 way{step.x, 0.0f, step.y};
    if (manager != nullptr) way = manager->transform().TransformDirection(way);
    const engine::Vector3 start = vehicle->Blocks[0]->position() + engine::Vector3(0.0f, HAND_HEIGHT, 0.0f);
    engine::GameObject* object = engine::Instantiate(*hintHandPrefab, start, engine::LookRotation(way));
    engine::Tweens::Move(object->transform(), start + way * HAND_SLIDE,
                         engine::TweenDef{.duration = HAND_PERIOD, .ease = engine::Ease::InOutSine,
                                          .loops = engine::kInfiniteLoops, .loopType = engine::LoopType::Restart});
    hand = object;
  }
  return hint;
}

void PuzzleAssistant::ToggleColorBlindMode() {
  auto* settings = Systems::Orvel::GetSystem<Accessibility>();
  if (settings == nullptr) return;
  settings->SetColorBlindMode(!settings->ColorBlindMode());
  Say(settings->ColorBlindMode() ? "Colour symbols on" : "Colour symbols off", false);
}

void PuzzleAssistant::ToggleReducedMotion() {
  auto* settings = Systems::Orvel::GetSystem<Accessibility>();
  if (settings == nullptr) return;
  settings->SetReducedMotion(!settings->ReducedMotion());
  Say(settings->ReducedMotion() ? "Reduced motion on" : "Reduced motion off", false);
}

void PuzzleAssistant::HideHint() {
  hint.reset();
  if (engine::GameObject* object = hand.Get()) {
    engine::Tweens::Kill(object->transform());
    engine::Destroy(object);
  }
  hand = nullptr;
}

void PuzzleAssistant::StartStuckSearch() {
  if (!LiveBoard::Read(nextBoard) || nextBoard.model.IsWon(nextBoard.state)) return;
  search.Begin(nextBoard, stuckSearchStates);
}

void PuzzleAssistant::FinishStuckSearch(Solver::Verdict result) {
  verdict = result;
  if (verdict == Solver::Verdict::Unsolvable) {
    Say(STUCK_TEXT, true);
  } else if (toastStays) {
    Say("", false);  // a swipe taken back left the board fillable again
  }
}

void PuzzleAssistant::CancelSearch() { search.Cancel(); }

void PuzzleAssistant::Say(const std::string& text, bool stays) {
  toastStays = stays && !text.empty();
  toastLeft = text.empty() ? 0.0f : toastTime;
  if (engine::Text* label = toast.Get()) {
    label->SetText(text);
    label->gameObject().SetActive(!text.empty());
  }
}

}  // namespace OrvelGames::Assist
