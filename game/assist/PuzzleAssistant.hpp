// PuzzleAssistant: what the game offers a player who is unsure, on the board in the scene.
//   - Hint (key H, or ShowHint from a button): the next swipe of a solution from the board as
//     it stands, shown by the tutorial module's swipe hand on the vehicle to swipe, sliding the
//     way to swipe. Free and unlimited; it goes away with the next touch. It comes at once from
//     the kept swipes of the last fill found when they still fill the lot; otherwise the stuck
//     search's worker finds a fill and the hand shows a few frames later. No search runs in a
//     frame.
//   - Stuck: after every stop, once the board is calm, a search runs on a worker thread from
//     the board as it stands. Only when it has seen every board that can still be reached and
//     none is full does the toast say so (and name the restart key); a search that hits its
//     limits says nothing, so there is never a false alarm. The swipes of the last fill found
//     are kept: when they still fill the lot from the new board (the player followed them, or
//     moved what they do not need), that answers at once, without a search.
//   - B and M switch the colour-blind symbols and reduced motion (also in the settings).
#pragma once

#include "game/core/events/InputEvents.hpp"
#include "game/ui/BaseHandTutorial.hpp"
#include "game/core/events/VehicleEvents.hpp"
#include "game/assist/LiveBoard.hpp"
#include "game/assist/StuckSearch.hpp"
#include "game/solver/Solver.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/Prefab.hpp"
#include "engine/core/Ref.hpp"
#include "engine/input/Finger.hpp"
#include "engine/ui/Text.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace OrvelGames::Vehicle {
class BlockVehicle;
}

namespace OrvelGames::Assist {

struct LiveBoard;

class PuzzleAssistant : public engine::Component {
 public:
  static constexpr const char* STUCK_TEXT = "No way to fill the lot from here. Press R to start again.";
  static constexpr const char* NO_HINT_TEXT = "No hint: the lot cannot be filled from here.";

  // The swipe hand's template for hints; null takes the tutorial system's first swipe hand.
  const engine::Prefab* hintHandPrefab = nullptr;
  // Layout units the hand slides from the vehicle the way to swipe.
  float hintSlide = 240.0f;
  // Where notices appear; may be null.
  engine::Ref<engine::Text> toast;
  // Boards the stuck search may store before it gives up without a verdict.
  std::size_t stuckSearchStates = 300'000;
  // Seconds a notice stays (the stuck notice stays until the next swipe).
  float toastTime = 3.0f;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

  void HandleVehicleStoppedMoving(const Vehicle::Events::VehicleStoppedMovingEvent& e);
  void HandleVehicleReceivedInput(const Input::Events::VehicleReceivedInputEvent& e);
  void HandleFingerDown(const engine::Finger& finger);

  // Chooses the hint from the board as it stands and shows it: the swipe when it is known at
  // once; none when the board moves, is full or is known to have no fill, or while the
  // worker searches (the hint then shows once it answers, unless a touch comes first).
  std::optional<Solver::Swipe> ShowHint();
  // A hint asked for that waits for the worker's answer.
  bool hintPending() const { return hintAsked; }
  void ToggleColorBlindMode();
  void ToggleReducedMotion();
  const std::optional<Solver::Swipe>& currentHint() const { return hint; }
  // The stuck verdict of the last finished search since the last stop: Solved (a fill is
  // reachable), Unsolvable (stuck), or Unknown (none yet, or the search gave up).
  Solver::Verdict stuckVerdict() const { return verdict; }
  bool stuckSearchRunning() const { return search.Running(); }
  // The hand showing the current hint, or null.
  Systems::Tutorial::SwipeHandTutorial* hintHand() const { return hand.Get(); }

 private:
  void StartStuckSearch();
  void FinishStuckSearch(Solver::SolveResult result);
  // The first swipe of the kept ones that moves something from this board, when they (those
  // that move nothing skipped) still fill it; none otherwise.
  std::optional<Solver::Swipe> PlannedSwipe(const LiveBoard& board);
  void ShowHintFor(Solver::Swipe swipe);
  // Makes the hint's hand, and what shows it, before the first hint (and a frame later puts
  // the hand in its pool), so that no hint's frame builds or first starts it.
  void PrepareHintHand();
  void PutPreparedHandAway();
  void Conclude(Solver::Verdict found);
  void HideHint();
  void PointAt(const Vehicle::BlockVehicle& vehicle, Solver::Swipe swipe);
  void Say(const std::string& text, bool stays);
  void CancelSearch();

  std::optional<Solver::Swipe> hint;
  engine::Ref<Systems::Tutorial::SwipeHandTutorial> hand;
  engine::Ref<Systems::Tutorial::SwipeHandTutorial> preparedHand;
  std::int64_t handPreparedFrame = 0;
  // False while the hand is the level's own tutorial hand, which its first touch dismisses.
  bool ownsHand = false;
  bool checkPending = false;
  bool hintAsked = false;
  std::vector<Solver::Swipe> plan;  // swipes that filled the lot from an earlier board
  // The board read for the next search and the plan's replay of it, kept so neither
  // allocates once sized (the first calm frame with vehicles sizes them and the worker's copy).
  LiveBoard nextBoard;
  Solver::BoardState planState;
  std::vector<std::uint8_t> planOccupied;
  bool boardSized = false;
  StuckSearch search;
  Solver::Verdict verdict = Solver::Verdict::Unknown;
  float toastLeft = 0.0f;
  bool toastStays = false;
};

}  // namespace OrvelGames::Assist
