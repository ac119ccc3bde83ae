// Level reports, the loading-bar limits and the development run's advertising answers.
#include "game/flow/FrameworkSystem.hpp"

#include "engine/core/Application.hpp"
#include "engine/services/Analytics.hpp"
#include "game/core/EventExtensions.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/Orvel.hpp"
#include "game/core/events/GameOpenLoadingEvents.hpp"
#include "game/flow/LevelSystem.hpp"
#include "game/ui/ToastMessageWindow.hpp"
#include "game/ui/WindowSystem.hpp"

namespace OrvelGames::Systems::Publishing {
namespace {

using EventSystem::EventManager;
using UI::GameOpenLoadings::SetGameOpenLoadingPercentageEvent;

// Reports level starts, wins and failures to analytics, sends loading percentages during start-up
// and answers rewarded-ad requests in development builds. Initialize subscribes the handlers and
// DeInitialize removes the same ones; in between, events drive the work. The level-loaded handler
// stores the level number that the win and failure reports reuse, so a level has to load before
// they carry anything but 0.
void SendPercentage(std::int32_t percentage) {
  EventExtensions::Send(SetGameOpenLoadingPercentageEvent::Create(percentage));
}

}  // namespace

Levels::LevelSystem* FrameworkSystem::levelSystem() {
  if (!_levelSystem) _levelSystem = Orvel::GetSystem<Levels::LevelSystem>();
  return _levelSystem.Get();
}

void FrameworkSystem::Initialize() {
  // 25 goes out before the base set-up, 40 and 60 right after it, and 80 once the handlers are
  // registered. This system does not send 100.
  SendPercentage(25);
  BaseSystem::Initialize();
  SendPercentage(40);
  SendPercentage(60);
  EventManager::RegisterHandler<&FrameworkSystem::OnLevelLoaded>(this);
  EventManager::RegisterHandler<&FrameworkSystem::OnGameWon>(this);
  EventManager::RegisterHandler<&FrameworkSystem::OnGamePlaying>(this);
  EventManager::RegisterHandler<&FrameworkSystem::OnGameFailed>(this);
  EventManager::RegisterHandler<&FrameworkSystem::OnShowInterstitial>(this);
  EventManager::RegisterHandler<&FrameworkSystem::OnShowRewardedVideo>(this);
  EventManager::RegisterHandler<&FrameworkSystem::OnRewardedVideoReady>(this);
  SendPercentage(80);
}

void FrameworkSystem::DeInitialize() {
  BaseSystem::DeInitialize();
  // Mirrors the registrations in Initialize. They hold this object's pointer, so a handler added
  // there needs its line here too.
  EventManager::UnregisterHandler<&FrameworkSystem::OnLevelLoaded>(this);
  EventManager::UnregisterHandler<&FrameworkSystem::OnGameWon>(this);
  EventManager::UnregisterHandler<&FrameworkSystem::OnGamePlaying>(this);
  EventManager::UnregisterHandler<&FrameworkSystem::OnGameFailed>(this);
  EventManager::UnregisterHandler<&FrameworkSystem::OnShowInterstitial>(this);
  EventManager::UnregisterHandler<&FrameworkSystem::OnShowRewardedVideo>(this);
  EventManager::UnregisterHandler<&FrameworkSystem::OnRewardedVideoReady>(this);
}

void FrameworkSystem::OnLevelLoaded(const Levels::Events::LevelLoadedEvent&) {
  // Read once per load and kept, so that a win or failure is reported under the same number as its
  // start, even if the level system's highest number has risen by then.
  highestLevelNumber = levelSystem()->HighestLevelNumber();
  engine::Analytics::LevelStarted(highestLevelNumber);
}

void FrameworkSystem::OnGameWon(const GameStates::Events::GameWonEvent&) {
  engine::Analytics::LevelCompleted(highestLevelNumber);
}

void FrameworkSystem::OnGameFailed(const GameStates::Events::GameFailedEvent&) {
  engine::Analytics::LevelFailed(highestLevelNumber);
}

void FrameworkSystem::OnGamePlaying(const GameStates::Events::GamePlayingEvent&) {}

void FrameworkSystem::OnShowInterstitial(const ShowInterstitialAdEvent&) {}

void FrameworkSystem::OnShowRewardedVideo(const ShowRewardedVideoEvent& e) {
  // The callback runs before this handler returns, whatever editorAdIsReady says; that flag
  // affects the readiness answer alone.
  if (engine::Application::isDevelopmentBuild() && e.OnEditorCallback) e.OnEditorCallback();
}

void FrameworkSystem::OnRewardedVideoReady(const IsRewardedAdReadyEvent& e) {
  // In a release run the callback is not called at all, which differs from an answer of false.
  if (!engine::Application::isDevelopmentBuild()) return;
  if (!editorAdIsReady) {
    // The toast accompanies a simulated "no". If the window cannot be had, the message is lost but
    // the callback below still gets its answer.
    if (auto* toast = Orvel::GetSystem<Windows::WindowSystem>()->ForceGet<UI::ToastMessageWindow>()) {
      toast->Appear();
      toast->ShowPanel("Ad is not ready!");
    }
  }
  if (e.OnRewardedVideoReadyCallback) e.OnRewardedVideoReadyCallback(editorAdIsReady);
}

}  // namespace OrvelGames::Systems::Publishing
