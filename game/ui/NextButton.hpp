// NextButton: skips to the next level, at most once a second. It waits off-screen and slides
// in when the board is full; a level load puts it back. It listens to both while enabled.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/math/Math.hpp"
#include "engine/routine/Routine.hpp"
#include "game/core/events/LevelEvents.hpp"
#include "game/core/events/ProgressEvents.hpp"

namespace engine {
class RectTransform;
}  // namespace engine

namespace OrvelGames::Systems::Levels {
class LevelSystem;
}

namespace OrvelGames::UI {

class NextButton : public engine::Component {
 public:
  static constexpr float SHOW_DURATION = 0.25f;  // seconds of the slide in
  static constexpr float NEXT_PAUSE = 1.0f;      // seconds of game time before the next skip

  void _NextLevel();
  void Show();
  void Hide();
  void HandleLevelLoaded(const Systems::Levels::Events::LevelLoadedEvent& e);
  void HandleProgressChanged(const Levels::Events::ProgressChangedEvent& e);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine NextRoutine();
  Systems::Levels::LevelSystem* levelSystem();
  engine::Ref<Systems::Levels::LevelSystem> _levelSystem;
  bool canNext = true;
  engine::Vector3 initPos{0.0f};
  bool initPosRecorded = false;
  engine::Ref<engine::RectTransform> rectTransform;
};

}  // namespace OrvelGames::UI
