// GameOpenLoading: the start-up loading bar. It climbs 5 points every 0.2 s of real time
// while it is below the limit the publishing system last sent (20 at first), reads 100 % when
// the game scene has loaded and is removed 0.4 s later.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/routine/Routine.hpp"
#include "game/core/events/GameOpenLoadingEvents.hpp"
#include "game/core/events/SceneEvents.hpp"

#include <cstdint>

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace OrvelGames::UI::GameOpenLoadings {

class GameOpenLoading : public engine::Component {
 public:
  static constexpr float STEP_SECONDS = 0.2f;     // real time between steps
  static constexpr float REMOVE_DELAY = 0.4f;     // game time from 100 % to removal

  engine::Ref<engine::Slider> slider;
  engine::Ref<engine::Text> percentageText;

  // Sets the bar to value (0 to 1) and the label to its percentage, halves to even.
  void ChangeValue(float value);
  std::int32_t CurrentPercentage() const { return currentPercentage; }
  std::int32_t CurrentPercentageLimit() const { return currentPercentageLimit; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine LoadingRoutine();
  engine::Routine CompleteRoutine();
  void OnGameSceneLoaded(const Systems::Scenes::Events::GameSceneLoadedEvent& e);
  void OnSetPercentage(const SetGameOpenLoadingPercentageEvent& e);

  std::int32_t currentPercentageLimit = 20;
  std::int32_t currentPercentage = 0;
  engine::RoutineHandle loadingRoutine;
};

}  // namespace OrvelGames::UI::GameOpenLoadings
