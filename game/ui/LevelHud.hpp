// The level HUD's small components: the level label and the play, restart and next buttons.
// Their operations are bound to button presses by the screens' templates.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/math/Math.hpp"
#include "engine/routine/Routine.hpp"
#include "game/core/events/LevelEvents.hpp"
#include "game/core/events/ProgressEvents.hpp"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace OrvelGames::Systems::Levels {
class LevelSystem;
}

namespace OrvelGames::UI {

inline constexpr float BUTTON_COOLDOWN = 1.0f;  // seconds of scaled game time between loads

// Shows "关卡 " and the highest level reached; updates on each level load while enabled.
class LevelPanel : public engine::Component {
 public:
  engine::Ref<engine::Text> levelText;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnLevelLoaded(const Systems::Levels::Events::LevelLoadedEvent& e);
  Systems::Levels::LevelSystem* levelSystem();
  Systems::Levels::LevelSystem* _levelSystem = nullptr;
};

// Loads the level once per showing of its screen.
class PlayButton : public engine::Component {
 public:
  void _StartFirstLevel();
  void OnEnable() override { canEnter = true; }
  bool CanEnter() const { return canEnter; }

 private:
  bool canEnter = true;
};

// Loads the level afresh, at most once a second.
class RestartButton : public engine::Component {
 public:
  void _RestartLevel();
  bool CanRestart() const { return canRestart; }

  void OnEnable() override { canRestart = true; }
  void OnDisable() override { canRestart = false; }

 private:
  engine::Routine RestartRoutine();
  Systems::Levels::LevelSystem* levelSystem();
  Systems::Levels::LevelSystem* _levelSystem = nullptr;
  bool canRestart = true;
};

// Skips to the next level, at most once a second. It waits off-screen and slides in when the
// board is full; a level load puts it back. It listens to both while enabled.
class NextButton : public engine::Component {
 public:
  static constexpr float SHOW_DURATION = 0.25f;  // seconds of the slide in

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
  Systems::Levels::LevelSystem* _levelSystem = nullptr;
  bool canNext = true;
  engine::Vector3 initPos{0.0f};
  bool initPosRecorded = false;
  engine::Ref<engine::RectTransform> rectTransform;
};

}  // namespace OrvelGames::UI
