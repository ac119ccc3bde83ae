// Score records: Scores, the value every score event carries, and SavedScores, the last
// final score and the best score as they are saved ("Orvel.Score.Scores").
#pragma once

#include "engine/serial/Value.hpp"

namespace OrvelGames::Systems::Scores {

// Two plain records of scores and the codec that stores one of them. Scores exposes its four
// numbers through getters only, while SavedScores is updated through Add and Reset. The codec
// writes SavedScores as a record of two named doubles, into a new Value or over an existing one,
// and FromValue reads the same two names back.
class Scores {
 public:
  Scores(double currentScore, double previousScore, double finalScore, double bestScore)
      : currentScore(currentScore),
        previousScore(previousScore),
        finalScore(finalScore),
        bestScore(bestScore) {}

  double CurrentScore() const { return currentScore; }
  double PreviousScore() const { return previousScore; }
  double FinalScore() const { return finalScore; }
  double BestScore() const { return bestScore; }

  bool operator==(const Scores&) const = default;

 private:
  double currentScore;
  double previousScore;
  double finalScore;
  double bestScore;
};

class SavedScores {
 public:
  double FinalScore = 0.0;
  double BestScore = 0.0;

  // The final score becomes currentScore, the best one too when it is higher.
  void Add(double currentScore) {
    FinalScore = currentScore;
    // With a best of 80, a final score of 50 leaves the best at 80, while 90 raises it to 90.
    if (BestScore < currentScore) {
      BestScore = currentScore;
    }
  }
  void Reset() {
    FinalScore = 0.0;
    BestScore = 0.0;
  }

  bool operator==(const SavedScores&) const = default;
};

}  // namespace OrvelGames::Systems::Scores

template <>
struct engine::serial::ValueCodec<OrvelGames::Systems::Scores::SavedScores> {
  // Shared by both writers and the reader. The field names are repeated in each of them and have
  // to stay the same, or FromValue would ask for a name that was not written.
  static constexpr std::string_view TypeName = "SavedScores";
  static Value ToValue(const OrvelGames::Systems::Scores::SavedScores& scores) {
    return Value(Record{std::string(TypeName),
                        {{"FinalScore", scores.FinalScore}, {"BestScore", scores.BestScore}}});
  }
  static void Assign(Value& target, const OrvelGames::Systems::Scores::SavedScores& scores) {
    target.MutableRecord().Assign(TypeName, {{"FinalScore", scores.FinalScore}, {"BestScore", scores.BestScore}});
  }
  static OrvelGames::Systems::Scores::SavedScores FromValue(const Value& value) {
    const Record& record = value.AsRecord(TypeName);
    OrvelGames::Systems::Scores::SavedScores scores;
    scores.FinalScore = record.Get<double>("FinalScore");
    scores.BestScore = record.Get<double>("BestScore");
    return scores;
  }
};
