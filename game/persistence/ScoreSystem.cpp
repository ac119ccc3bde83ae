// Score changes and their events.
#include "game/persistence/ScoreSystem.hpp"

#include <algorithm>

#include "game/core/EventExtensions.hpp"
#include "game/core/events/ScoreEvents.hpp"

namespace OrvelGames::Systems::Scores {

// Holds the running score at 0 or above. Add updates the saved pair first, so the events it sends
// carry four scores that already agree.
void ScoreSystem::SetCurrentScore(double value) { currentScore = std::max(value, 0.0); }

void ScoreSystem::Add(std::int32_t amount) {
  previousScore = currentScore;
  currentScore = std::max(currentScore + amount, 0.0);
  // Must be read before savedScores.Add raises the best score, after which it could not be true.
  // Equalling the best is not a new best.
  const bool isNewBest = currentScore > savedScores.BestScore;
  savedScores.Add(currentScore);
  const Scores scores(currentScore, previousScore, savedScores.FinalScore, savedScores.BestScore);
  EventExtensions::Send(Events::ScoreAddedEvent::Create(scores));
  if (isNewBest) {
    EventExtensions::Send(Events::ScoreNewBestEvent::Create(scores));
  }
}

void ScoreSystem::Reset() {
  currentScore = 0.0;
  previousScore = 0.0;
  savedScores.Reset();
  EventExtensions::Send(Events::ScoreResetEvent::Create());
}

}  // namespace OrvelGames::Systems::Scores
