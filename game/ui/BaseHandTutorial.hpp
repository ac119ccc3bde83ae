// Hand tutorials: an animated hand that taps, swipes or draws a figure eight until the
// player first touches the screen. Its appearance opens the input gate; the first touch hides
// it and starts the game. Every tween of a hand has its hand rectangle as target.
#pragma once

#include "engine/core/Ref.hpp"
#include "engine/math/Math.hpp"
#include "engine/pool/IPoolable.hpp"
#include "engine/tween/Ease.hpp"
#include "engine/ui/PointerEvents.hpp"
#include "game/core/events/InputEvents.hpp"
#include "game/core/events/LevelEvents.hpp"
#include "game/ui/BaseWindow.hpp"

namespace engine {
class Image;
class Text;
class Animator;
}  // namespace engine

namespace OrvelGames::Systems::Tutorial {

// Marks the windows that are hand tutorials.
class IHandTutorial {
 public:
  virtual ~IHandTutorial() = default;
};

class BaseHandTutorial : public Windows::BaseWindow,
                         public IHandTutorial,
                         public engine::IPoolable,
                         public engine::IPointerDownHandler {
 public:
  static constexpr float FADE_DURATION = 0.15f;  // seconds of the window's fade in and out

  engine::Ref<engine::Image> handImage;
  engine::Ref<engine::RectTransform> handRectTransform;
  engine::Ref<engine::RectTransform> textRectTransform;
  engine::Ref<engine::Text> text;
  // Whether the first touch that dismisses the hand also starts the game; off for a hand that
  // only points the way (a hint during play).
  bool startsGame = true;

  float Duration() const { return duration; }
  void SetDuration(float value) { duration = value; }
  float DelayBetweenLoops() const { return delayBetweenLoops; }
  void SetDelayBetweenLoops(float value) { delayBetweenLoops = value; }
  engine::Ease Ease() const { return ease; }

  void OnSpawned() override;
  void OnDespawned() override;
  void OnPointerDown(const engine::PointerEventData&) override {}

  // Stops the loop and disappears, as the first touch does (without starting the game).
  void Dismiss();

  virtual void SetDefaults();
  void PlayAnimation(bool isFirst, bool delay);
  virtual void PlayTutorialAnimation(bool isFirst) = 0;

  void OnDestroy() override;

 protected:
  void Initialize() override;
  void OnPreAppear() override;
  void OnAppearingComplete() override;
  void OnDisappearingComplete() override;

  void KillHandTweens();

 private:
  void OnLevelLoaded(const Levels::Events::LevelLoadedEvent& e);
  void OnLevelUnloaded(const Levels::Events::LevelUnloadedEvent& e);
  void OnFirstInput(const Input::FirstInputEvent& e);
  engine::Routine PlayAfter(float seconds, bool isFirst);

  float duration = 1.0f;            // seconds of one animation step
  float delayBetweenLoops = 0.5f;   // seconds before a repeated loop
  engine::Ease ease = engine::Ease::InOutSine;
};

class TapHandTutorial : public BaseHandTutorial {
 public:
  engine::Ref<engine::RectTransform> tapRectTransform;
  engine::Ref<engine::Image> tapImage;

  void SetDefaults() override;
  void PlayTutorialAnimation(bool isFirst) override;
};

class SwipeHandTutorial : public BaseHandTutorial {
 public:
  engine::Vector2 rightTo{200.0f, 0.0f};  // anchored positions the hand swipes to
  engine::Vector2 leftTo{-160.0f, 0.0f};

  void SetDefaults() override;
  void PlayTutorialAnimation(bool isFirst) override;
};

class EightSlideHandTutorial : public BaseHandTutorial {
 public:
  void SetDefaults() override;
  void PlayTutorialAnimation(bool isFirst) override;

 private:
  engine::Animator* animator();
  engine::Ref<engine::Animator> _animator;
};

}  // namespace OrvelGames::Systems::Tutorial
