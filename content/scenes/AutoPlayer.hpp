// AutoPlayer: plays the game from start-up as a player would. It taps the title's play
// button while the title is up; on every loaded level, once the level has started (or a new
// player's hand waits for a first touch), it plays the level file's shipped replay through
// scripted fingers; once the level is won and
// the won window is up it taps that window's next button. A level the replay does not win
// within its budget is skipped as the level screen's skip button would. After `levels`
// levels it quits the application (which saves). It reports each level as
// "level L id=ID: won frames=F" (or "not-won"), L being the level number the player sees.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/input/ScriptedInput.hpp"
#include "game/core/events/GameStateEvents.hpp"
#include "game/core/events/LevelEvents.hpp"

namespace content {

class ReplayDriver;

class AutoPlayer : public engine::Component {
 public:
  int levels = 1;
  double secondsPerLevel = 240.0;  // budget of game time before a level counts as not won
  std::function<void(const std::string&)> report;
  // Called with the won count just before the application quits.
  std::function<void(int)> finished;

  int played() const { return playedCount; }
  int won() const { return wonCount; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void HandleLevelLoaded(const OrvelGames::Systems::Levels::Events::LevelLoadedEvent& e);
  void HandleGameWon(const OrvelGames::Systems::GameStates::Events::GameWonEvent& e);

 private:
  enum class Phase { WaitingForLevel, Starting, Playing, Won, Advancing };

  void StartReplay();
  void Finish(bool levelWon);
  void PressPlayButton();
  void PressNextButton();

  Phase phase = Phase::WaitingForLevel;
  engine::Ref<engine::ScriptedInput> fingers;
  engine::Ref<ReplayDriver> driver;
  std::int64_t loadedFrame = 0;
  double loadedTime = 0.0;
  double tapTime = -1.0;  // unscaled seconds of the last tap on the next button
  int levelNumber = 0;
  std::string levelId;
  int playedCount = 0;
  int wonCount = 0;
};

}  // namespace content
