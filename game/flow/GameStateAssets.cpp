// Reading the game-state assets.
#include "game/flow/GameStateAssets.hpp"

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

#include "game/flow/GameStates.hpp"

namespace OrvelGames::Systems::GameStates {
namespace {

using Maker = std::function<std::shared_ptr<BaseGameState>()>;

// Builds the game-state objects and reads their exit delays from JSON. One table fixes the class
// names, their makers and their order. The list of states is filled in that order, so an index
// found by name in the table also addresses the matching state. Reading starts from default assets
// and overwrites what the document gives.
const std::vector<std::pair<std::string, Maker>>& Classes() {
  static const std::vector<std::pair<std::string, Maker>> classes = {
      {"GameInitialState", [] { return std::make_shared<GameInitialState>(); }},
      {"GameReadyState", [] { return std::make_shared<GameReadyState>(); }},
      {"GamePlayingState", [] { return std::make_shared<GamePlayingState>(); }},
      {"GamePausedState", [] { return std::make_shared<GamePausedState>(); }},
      {"GameWonState", [] { return std::make_shared<GameWonState>(); }},
      {"GameFailedState", [] { return std::make_shared<GameFailedState>(); }},
  };
  return classes;
}

}  // namespace

GameStateAssets::GameStateAssets() {
  for (const auto& [name, make] : Classes()) states.push_back(make());
}

GameStateAssets GameStateAssets::FromJson(const nlohmann::json& document) {
  GameStateAssets assets;
  if (!document.is_object()) throw std::runtime_error("the game states must be a JSON object");
  if (const auto found = document.find("useHistoryForInitialState"); found != document.end()) {
    // Checked by hand because the JSON library's own type error is not a std::runtime_error, the
    // type callers are promised.
    if (!found->is_boolean()) throw std::runtime_error("\"useHistoryForInitialState\" must be true or false");
    assets.useHistoryForInitialState = found->get<bool>();
  }
  const auto delays = document.find("delayForNextState");
  if (delays == document.end()) return assets;
  if (!delays->is_object()) throw std::runtime_error("\"delayForNextState\" must be an object of state names");
  for (const auto& [name, value] : delays->items()) {
    std::size_t index = 0;
    while (index < Classes().size() && Classes()[index].first != name) ++index;
    // The scan stops at the table's size when nothing matches, so a misspelt state name fails the
    // load instead of being ignored.
    if (index == Classes().size()) throw std::runtime_error("\"delayForNextState\": no game state is named " + name);
    // The type test comes first, since get<double> throws on a non-number. An integer passes: 2 is
    // stored as 2.0f, while -0.5 is refused.
    if (!value.is_number() || value.get<double>() < 0.0) {
      throw std::runtime_error("\"delayForNextState\": " + name + " must be a number of seconds, 0 or more");
    }
    assets.states[index]->delayForNextState = value.get<float>();
  }
  return assets;
}

// Makes new objects on each call and copies the delay alone, so what a run does to its states does
// not reach the assets. It reads states[i] for each row of the table, so the public list must keep
// one non-null entry per row, in table order.
std::vector<std::shared_ptr<BaseGameState>> GameStateAssets::MakeStates() const {
  std::vector<std::shared_ptr<BaseGameState>> fresh;
  for (std::size_t i = 0; i < Classes().size(); ++i) {
    fresh.push_back(Classes()[i].second());
    fresh.back()->delayForNextState = states[i]->delayForNextState;
  }
  return fresh;
}

}  // namespace OrvelGames::Systems::GameStates
