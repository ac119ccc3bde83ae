// The rate-us request and the two steps of the review service.
#include "game/ui/RateUsHandler.hpp"

#include "engine/core/Log.hpp"
#include "engine/services/InAppReview.hpp"
#include "game/core/EventExtensions.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/Orvel.hpp"
#include "game/flow/LevelSystem.hpp"
#include "game/flow/RemoteConfigurationSystem.hpp"

namespace OrvelGames::RateUs {

using Systems::EventSystem::EventManager;

// Turns a rate-us request event into a review in two awaited steps: fetch the flow, then launch it
// with the result. RequestRateUsOnEnable sends the event; the handler, while enabled, compares the
// highest level with the remote setting and starts the routine on a match. TryToShow starts the
// same routine without comparing.
Systems::Publishing::RemoteConfig::RemoteConfigurationSystem* RateUsHandler::remoteConfigurationSystem() {
  if (!_remoteConfigurationSystem) {
    _remoteConfigurationSystem =
        Systems::Orvel::GetSystem<Systems::Publishing::RemoteConfig::RemoteConfigurationSystem>();
  }
  return _remoteConfigurationSystem.Get();
}

Systems::Levels::LevelSystem* RateUsHandler::levelSystem() {
  if (!_levelSystem) _levelSystem = Systems::Orvel::GetSystem<Systems::Levels::LevelSystem>();
  return _levelSystem.Get();
}

void RateUsHandler::OnEnable() { EventManager::RegisterHandler<&RateUsHandler::OnRequestRateUs>(this); }

void RateUsHandler::OnDisable() {
  EventManager::UnregisterHandler<&RateUsHandler::OnRequestRateUs>(this);
}

void RateUsHandler::OnRequestRateUs(const RequestRateUsEvent&) { RequestRateUsPanel(); }

void RateUsHandler::RequestRateUsPanel() {
  // The test is for equality, not a minimum: with RateUsLevel at 10, a highest level of 11 starts
  // the review, while 10 and 12 do not.
  if (levelSystem()->HighestLevelNumber() == remoteConfigurationSystem()->RateUsLevel() + 1) {
    StartRoutine(RequestAppReviewAndroid());
  }
}

void RateUsHandler::TryToShow() { StartRoutine(RequestAppReviewAndroid()); }

engine::Routine RateUsHandler::RequestAppReviewAndroid() {
  // The manager lives in the routine's own frame, so it lasts across both waits.
  engine::ReviewManager reviewManager;
  const engine::ReviewOperation request = reviewManager.RequestReviewFlow();
  co_await request;
  if (request.Error() != engine::ReviewErrorCode::NoError) {
    engine::Log::Error("Error while getting review flow: {}", engine::ReviewErrorName(request.Error()));
    co_return;
  }
  // The launch takes the finished request's result, which is why a failed request has to leave the
  // routine before this point.
  const engine::ReviewOperation launch = reviewManager.LaunchReviewFlow(request.Result());
  co_await launch;
  if (launch.Error() != engine::ReviewErrorCode::NoError) {
    engine::Log::Error("Error while getting launch flow: {}", engine::ReviewErrorName(launch.Error()));
  }
}

void RequestRateUsOnEnable::OnEnable() { EventExtensions::Send(RequestRateUsEvent::Create()); }

}  // namespace OrvelGames::RateUs
