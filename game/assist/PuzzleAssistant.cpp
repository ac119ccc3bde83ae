// Hints and the stuck verdict on the board in the scene.
#include "game/assist/PuzzleAssistant.hpp"

#include "game/assist/BoardCalm.hpp"
#include "game/assist/LiveBoard.hpp"
#include "game/board/GridManager.hpp"
#include "game/core/AccessibilitySystem.hpp"
#include "game/core/CameraSystem.hpp"
#include "game/core/Orvel.hpp"
#include "game/core/EventManager.hpp"
#include "game/ui/TutorialSystem.hpp"
#include "game/vehicles/BlockVehicle.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/KeyCode.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Keyboard.hpp"
#include "engine/input/TouchGestures.hpp"
#include "engine/pool/ObjectPool.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

#include <algorithm>
#include <string_view>

namespace OrvelGames::Assist {
namespace {

using Systems::EventSystem::EventManager;
using Accessibility = Systems::Accessibility::AccessibilitySystem;
namespace Tutorial = Systems::Tutorial;

constexpr float INSTRUCTION_MARGIN = 12.0f;  // pixels kept between the instruction and the screen's edge
constexpr float HEAD_TOP = 0.9f;  // world units from a block's base up to its top, where the fingertip rests

// The instruction under the hand, by the way to swipe (the camera looks up the board).
const char* Instruction(Input::Direction direction) {
  switch (direction) {
    case Input::Direction::Right:
      return "向右滑动这辆车";
    case Input::Direction::Left:
      return "向左滑动这辆车";
    case Input::Direction::Up:
      return "向上滑动这辆车";
    case Input::Direction::Down:
      return "向下滑动这辆车";
  }
  return "";
}

// The vehicle a swipe names, as the player would find it.
Vehicle::BlockVehicle* VehicleOf(const Solver::Swipe& swipe) {
  Vehicle::BlockVehicle* named = nullptr;
  engine::ForEachObjectOfType<Vehicle::BlockVehicle>([&](Vehicle::BlockVehicle& vehicle) {
    const auto& head = *vehicle.HeadCoordinates;
    if (named == nullptr && head.X == swipe.x && head.Y == swipe.y && (swipe.y >= 0 || vehicle.IsFirstInQueue)) {
      named = &vehicle;
    }
  });
  return named;
}

// Slides the instruction under a hand at screen x sideways, so that it is not cut off by the
// screen's edge when the hand points at a vehicle near it.
void KeepOnScreen(engine::RectTransform* instruction, float x) {
  if (instruction == nullptr) return;
  const engine::Canvas* canvas = instruction->gameObject().GetComponentInParent<engine::Canvas>();
  const float scale = canvas != nullptr ? canvas->scaleFactor() : 1.0f;
  const float half = instruction->sizeDelta().x * 0.5f * scale + INSTRUCTION_MARGIN;
  const float width = static_cast<float>(engine::Screen::width());
  const float shift = half * 2.0f >= width ? width * 0.5f - x : std::clamp(x, half, width - half) - x;
  instruction->SetAnchoredPosition({shift / scale, instruction->anchoredPosition().y});
}

}  // namespace

void PuzzleAssistant::OnEnable() {
  EventManager::RegisterHandler<&PuzzleAssistant::HandleVehicleStoppedMoving>(this);
  EventManager::RegisterHandler<&PuzzleAssistant::HandleVehicleReceivedInput>(this);
  engine::TouchGestures::Instance().OnFingerDown().Add(this, &PuzzleAssistant::HandleFingerDown);
}

void PuzzleAssistant::OnDisable() {
  EventManager::UnregisterHandler<&PuzzleAssistant::HandleVehicleStoppedMoving>(this);
  EventManager::UnregisterHandler<&PuzzleAssistant::HandleVehicleReceivedInput>(this);
  engine::TouchGestures::Instance().OnFingerDown().Remove(this, &PuzzleAssistant::HandleFingerDown);
  HideHint();
  CancelSearch();
}

void PuzzleAssistant::HandleFingerDown(const engine::Finger&) {
  hintAsked = false;
  HideHint();
}

void PuzzleAssistant::OnDestroy() { CancelSearch(); }

void PuzzleAssistant::HandleVehicleStoppedMoving(const Vehicle::Events::VehicleStoppedMovingEvent&) {
  checkPending = true;
}

void PuzzleAssistant::HandleVehicleReceivedInput(const Input::Events::VehicleReceivedInputEvent&) {
  hintAsked = false;
  HideHint();
  CancelSearch();
  verdict = Solver::Verdict::Unknown;
  if (toastStays) Say("", false);
}

void PuzzleAssistant::Update() {
  if (engine::Keyboard::GetKeyDown(engine::KeyCode::H)) ShowHint();
  if (engine::Keyboard::GetKeyDown(engine::KeyCode::B)) ToggleColorBlindMode();
  if (engine::Keyboard::GetKeyDown(engine::KeyCode::M)) ToggleReducedMotion();
  if (preparedHand && engine::Time::frameCount() > handPreparedFrame) PutPreparedHandAway();
  if (!boardSized && !search.Running() && !BoardBusy()) {
    if (BoardHasVehicles() && LiveBoard::Read(nextBoard)) {
      search.Prepare(nextBoard);
      planState = nextBoard.state;
      planState.vehicles.reserve(nextBoard.state.vehicles.capacity());
      nextBoard.model.Occupancy(nextBoard.state, planOccupied);
      boardSized = true;
      PrepareHintHand();
      handPreparedFrame = engine::Time::frameCount();
    }
  }
  if (auto result = search.Poll()) FinishStuckSearch(std::move(*result));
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
  if (BoardBusy()) return std::nullopt;
  hintAsked = false;
  if (!LiveBoard::Read(nextBoard) || nextBoard.model.IsWon(nextBoard.state)) {
    HideHint();
    return std::nullopt;
  }
  if (const auto swipe = PlannedSwipe(nextBoard)) {
    ShowHintFor(*swipe);
    return hint;
  }
  HideHint();
  if (verdict == Solver::Verdict::Unsolvable && !search.Running() && !checkPending) {
    Say(NO_HINT_TEXT, false);
    return std::nullopt;
  }
  // The worker answers in a later frame; the search it runs is also this board's stuck check.
  hintAsked = true;
  if (!search.Running()) {
    checkPending = false;
    search.Begin(nextBoard, stuckSearchStates);
  }
  return std::nullopt;
}

void PuzzleAssistant::ShowHintFor(Solver::Swipe swipe) {
  hint = swipe;
  if (const Vehicle::BlockVehicle* vehicle = VehicleOf(swipe); vehicle != nullptr && !vehicle->Blocks.empty()) {
    PointAt(*vehicle, swipe);
  }
}

void PuzzleAssistant::PrepareHintHand() {
  if (Systems::Orvel::GetSystem<Systems::Cameras::CameraSystem>()->MainCamera() == nullptr) return;
  Tutorial::SwipeHandTutorial* spare =
      Systems::Orvel::GetSystem<Tutorial::TutorialSystem>()->ForceGet<Tutorial::SwipeHandTutorial>(hintHandPrefab);
  // A visible hand is the level's own tutorial hand. A new one stays, transparent, through
  // one frame (its components start, the layout makes room for it), then waits in its pool.
  if (spare == nullptr || spare->IsVisible()) return;
  spare->Windows();
  if (spare->text) {
    std::size_t longest = 0;
    for (const auto way : {Input::Direction::Right, Input::Direction::Left, Input::Direction::Up, Input::Direction::Down})
      longest = std::max(longest, std::string_view(Instruction(way)).size());
    spare->text->ReserveText(longest);
  }
  preparedHand = spare;
}

void PuzzleAssistant::PutPreparedHandAway() {
  Tutorial::SwipeHandTutorial* spare = preparedHand.Get();
  preparedHand = nullptr;
  if (spare != nullptr && spare != hand.Get() && !spare->IsVisible()) {
    engine::ObjectPool::Instance().Despawn(&spare->gameObject());
  }
}

void PuzzleAssistant::PointAt(const Vehicle::BlockVehicle& vehicle, Solver::Swipe swipe) {
  engine::Camera* camera = Systems::Orvel::GetSystem<Systems::Cameras::CameraSystem>()->MainCamera();
  if (camera == nullptr) return;
  Tutorial::SwipeHandTutorial* shown = hand.Get();
  if (shown == nullptr || !ownsHand) {
    shown = Systems::Orvel::GetSystem<Tutorial::TutorialSystem>()->ForceGet<Tutorial::SwipeHandTutorial>(hintHandPrefab);
    // A hand already up is the level's tutorial hand (before the first touch, whose swipes all
    // go up from a queue): it is moved onto the vehicle but keeps its own way and words.
    ownsHand = shown != nullptr && !shown->IsVisible();
    if (shown == nullptr || shown->IsDisappearing()) return;
  }
  hand = shown;
  const engine::Vector3 head = vehicle.Blocks[0]->position() + engine::Vector3(0.0f, HEAD_TOP, 0.0f);
  const engine::Vector2 step = Input::DirectionVector(swipe.direction);
  engine::Vector3 way{step.x, 0.0f, step.y};
  if (const auto* manager = engine::FindObjectOfType<Grid::GridManager>()) way = manager->transform().TransformDirection(way);
  const engine::Vector3 from = camera->WorldToScreenPoint(head);
  const engine::Vector3 to = camera->WorldToScreenPoint(head + way);
  shown->transform().SetPosition({from.x, from.y, 0.0f});
  if (!ownsHand) return;
  engine::Vector2 onScreen{to.x - from.x, to.y - from.y};
  onScreen = glm::length(onScreen) > 0.0f ? glm::normalize(onScreen) : engine::Vector2(step.x, step.y);
  shown->rightTo = onScreen * hintSlide;
  shown->leftTo = {0.0f, 0.0f};
  if (shown->text) shown->text->SetText(Instruction(swipe.direction));
  KeepOnScreen(shown->textRectTransform.Get(), from.x);
  if (shown->IsVisible()) {
    shown->PlayAnimation(true, false);  // a new hint from the same hand starts its slide afresh
  } else {
    shown->Appear();
  }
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
  if (Tutorial::SwipeHandTutorial* shown = hand.Get(); shown != nullptr && ownsHand) {
    shown->Dismiss();
  }
  hand = nullptr;
  ownsHand = false;
}

void PuzzleAssistant::StartStuckSearch() {
  if (!LiveBoard::Read(nextBoard) || nextBoard.model.IsWon(nextBoard.state)) return;
  if (PlannedSwipe(nextBoard)) {
    Conclude(Solver::Verdict::Solved);
    return;
  }
  search.Begin(nextBoard, stuckSearchStates);
}

std::optional<Solver::Swipe> PuzzleAssistant::PlannedSwipe(const LiveBoard& board) {
  if (plan.empty()) return std::nullopt;
  planState = board.state;
  std::optional<Solver::Swipe> first;
  for (const Solver::Swipe& swipe : plan) {
    board.model.Occupancy(planState, planOccupied);
    if (board.model.Apply(planState, swipe, planOccupied) && !first) first = swipe;
  }
  return board.model.IsWon(planState) ? first : std::nullopt;
}

void PuzzleAssistant::FinishStuckSearch(Solver::SolveResult result) {
  if (result.verdict == Solver::Verdict::Solved) plan = std::move(result.swipes);
  Conclude(result.verdict);
  if (!hintAsked) return;
  hintAsked = false;
  // The search may have been of a board an undo has changed since: the plan answers only
  // when it still fills the board as it stands.
  if (BoardBusy() || !LiveBoard::Read(nextBoard)) return;
  if (const auto swipe = PlannedSwipe(nextBoard)) {
    ShowHintFor(*swipe);
  } else if (result.verdict == Solver::Verdict::Unsolvable) {
    Say(NO_HINT_TEXT, false);
  }
}

void PuzzleAssistant::Conclude(Solver::Verdict found) {
  verdict = found;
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
