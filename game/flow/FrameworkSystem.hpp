// FrameworkSystem: the hooks to the publisher's services. It reports level started,
// completed and failed to analytics, sends the start-up loading bar its limits, and answers
// the advertising requests: nothing in a release run; simulated answers in a development run.
#pragma once

#include "engine/core/Ref.hpp"
#include "game/core/BaseSystem.hpp"
#include "game/core/events/GameStateEvents.hpp"
#include "game/core/events/LevelEvents.hpp"
#include "game/core/events/PublishingEvents.hpp"

#include <cstdint>

namespace OrvelGames::Systems::Levels {
class LevelSystem;
}

namespace OrvelGames::Systems::Publishing {

class FrameworkSystem : public BaseSystem<FrameworkSystem> {
 public:
  // The simulated answer of a development run to "is a rewarded ad ready?".
  bool editorAdIsReady = true;

  // The level number the completed and failed reports carry: that of the last level load.
  std::int32_t HighestLevelNumber() const { return highestLevelNumber; }

  void Initialize() override;
  void DeInitialize() override;

 private:
  void OnLevelLoaded(const Levels::Events::LevelLoadedEvent& e);
  void OnGameWon(const GameStates::Events::GameWonEvent& e);
  void OnGamePlaying(const GameStates::Events::GamePlayingEvent& e);
  void OnGameFailed(const GameStates::Events::GameFailedEvent& e);
  void OnShowInterstitial(const ShowInterstitialAdEvent& e);
  void OnShowRewardedVideo(const ShowRewardedVideoEvent& e);
  void OnRewardedVideoReady(const IsRewardedAdReadyEvent& e);
  Levels::LevelSystem* levelSystem();

  engine::Ref<Levels::LevelSystem> _levelSystem;
  std::int32_t highestLevelNumber = 0;
};

}  // namespace OrvelGames::Systems::Publishing
