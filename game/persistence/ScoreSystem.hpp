// ScoreSystem: the running score of the current play (never below 0) and the saved pair of
// the last final score and the best score. Every change is announced on the event bus.
#pragma once

#include <cstdint>
#include <tuple>

#include "game/core/BaseSystem.hpp"
#include "game/persistence/SavedAs.hpp"
#include "game/persistence/Scores.hpp"

namespace OrvelGames::Systems::Scores {

class ScoreSystem : public BaseSystem<ScoreSystem> {
 public:
  double CurrentScore() const { return currentScore; }
  // Stores the larger of value and 0.
  void SetCurrentScore(double value);
  double PreviousScore() const { return previousScore; }
  void SetPreviousScore(double value) { previousScore = value; }
  const SavedScores& GetSavedScores() const { return savedScores; }

  // Adds amount (negative subtracts), keeps the running score at 0 or above, records it as
  // the final score, and sends ScoreAddedEvent, then ScoreNewBestEvent on a new best.
  void Add(std::int32_t amount);
  // Running, final and best scores back to 0; sends ScoreResetEvent.
  void Reset();

  static auto SavedFields() {
    return std::tuple{SavedAs{"Orvel.Score.Scores", &ScoreSystem::savedScores}};
  }

 private:
  double currentScore = 0.0;
  double previousScore = 0.0;
  SavedScores savedScores;
};

}  // namespace OrvelGames::Systems::Scores
