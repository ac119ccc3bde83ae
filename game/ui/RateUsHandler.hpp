// RateUsHandler: asks the platform's in-app review service for a rating when a rate-us
// request arrives at the chosen level (the remote RateUsLevel + 1); the won screen sends one
// each time it shows.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/routine/Routine.hpp"
#include "game/core/events/RateUsEvents.hpp"

namespace OrvelGames::Systems::Levels {
class LevelSystem;
}
namespace OrvelGames::Systems::Publishing::RemoteConfig {
class RemoteConfigurationSystem;
}

namespace OrvelGames::RateUs {

class RateUsHandler : public engine::Component {
 public:
  void RequestRateUsPanel();
  // The review routine, whatever the level.
  void TryToShow();

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnRequestRateUs(const RequestRateUsEvent& e);
  engine::Routine RequestAppReviewAndroid();
  Systems::Publishing::RemoteConfig::RemoteConfigurationSystem* remoteConfigurationSystem();
  Systems::Levels::LevelSystem* levelSystem();

  engine::Ref<Systems::Publishing::RemoteConfig::RemoteConfigurationSystem> _remoteConfigurationSystem;
  engine::Ref<Systems::Levels::LevelSystem> _levelSystem;
};

// Sends the rate-us request each time its object is enabled (on the won screen: after a win).
class RequestRateUsOnEnable : public engine::Component {
 public:
  void OnEnable() override;
};

}  // namespace OrvelGames::RateUs
