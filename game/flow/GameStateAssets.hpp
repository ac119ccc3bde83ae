// GameStateAssets: the six game-state assets and the state machine's start-up choice, as a
// data asset:
//   { "useHistoryForInitialState": false,
//     "delayForNextState": { "GameWonState": 0.0, ... } }   seconds, per state class
// A state missing from "delayForNextState" moves at once.
#pragma once

#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/flow/BaseGameState.hpp"

namespace OrvelGames::Systems::GameStates {

class GameStateAssets {
 public:
  bool useHistoryForInitialState = false;
  std::vector<std::shared_ptr<BaseGameState>> states;

  GameStateAssets();
  // Throws std::runtime_error naming a bad entry.
  static GameStateAssets FromJson(const nlohmann::json& document);
  // Fresh state objects with these delays, for one run of the game.
  std::vector<std::shared_ptr<BaseGameState>> MakeStates() const;
};

}  // namespace OrvelGames::Systems::GameStates
