// The start-up bar's climb, limits and completion.
#include "game/ui/GameOpenLoading.hpp"

#include "engine/core/Objects.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/EventManager.hpp"

#include <cmath>
#include <string>

namespace OrvelGames::UI::GameOpenLoadings {

using Systems::EventSystem::EventManager;

// Drives the start-up bar from a polling coroutine and two events. The coroutine climbs while the
// shown percentage is below the limit, one event moves that limit, and the scene-loaded event ends
// the climb, fills the bar and starts the delayed removal. The handle stored here is what lets
// that event stop the climb.
void GameOpenLoading::OnEnable() {
  ChangeValue(0.0f);
  loadingRoutine = StartRoutine(LoadingRoutine());
  EventManager::RegisterHandler<&GameOpenLoading::OnGameSceneLoaded>(this);
  EventManager::RegisterHandler<&GameOpenLoading::OnSetPercentage>(this);
}

void GameOpenLoading::OnDisable() {
  EventManager::UnregisterHandler<&GameOpenLoading::OnGameSceneLoaded>(this);
  EventManager::UnregisterHandler<&GameOpenLoading::OnSetPercentage>(this);
}

void GameOpenLoading::ChangeValue(float value) {
  if (slider) slider->SetValue(value);
  // Single precision, rounded half to even (the default rounding mode): 0.125 -> 12.
  currentPercentage = static_cast<std::int32_t>(std::nearbyint(value * 100.0f));
  if (percentageText) percentageText->SetText(std::to_string(currentPercentage) + "%");
}

engine::Routine GameOpenLoading::LoadingRoutine() {
  float t = 0.0f;
  while (true) {
    // The check precedes the step: a limit of 20 stops at 20, but a limit of 22 lets the bar reach
    // 25. Time advances only on a step, so a raised limit resumes where the bar paused.
    if (currentPercentage < currentPercentageLimit) {
      ChangeValue(t / 4.0f);
      t += 0.2f;
    }
    co_await engine::WaitForSecondsRealtime{STEP_SECONDS};
  }
}

void GameOpenLoading::OnSetPercentage(const SetGameOpenLoadingPercentageEvent& e) {
  // A limit below the shown value only holds the bar; it does not pull it back.
  currentPercentageLimit = e.Percentage;
}

void GameOpenLoading::OnGameSceneLoaded(const Systems::Scenes::Events::GameSceneLoadedEvent&) {
  StopRoutine(loadingRoutine);
  ChangeValue(1.0f);
  StartRoutine(CompleteRoutine());
}

engine::Routine GameOpenLoading::CompleteRoutine() {
  co_await engine::WaitForSeconds{REMOVE_DELAY};
  engine::Destroy(&gameObject());
}

}  // namespace OrvelGames::UI::GameOpenLoadings
