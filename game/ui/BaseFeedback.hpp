// Feedbacks: small pooled windows that pop a word or an emoji at a point of the screen. They
// scale in, wobble, then float up while fading (or wobble back and scale out), and return to
// the object pool at the end of their appear sequence.
#pragma once

#include "engine/core/Ref.hpp"
#include "engine/math/Math.hpp"
#include "engine/pool/IPoolable.hpp"
#include "game/ui/BaseWindow.hpp"

namespace OrvelGames::Systems::Feedback {

class IFeedback {
 public:
  virtual ~IFeedback() = default;
  virtual float Duration() const = 0;
  virtual void SetDuration(float value) = 0;
  virtual float Scale() const = 0;
  virtual void SetScale(float value) = 0;
  virtual float RotationAngle() const = 0;
  virtual void SetRotationAngle(float value) = 0;
  virtual int RotationRepeat() const = 0;
  virtual void SetRotationRepeat(int value) = 0;
  virtual engine::Vector3 AppearPosition() const = 0;
  virtual void SetAppearPosition(const engine::Vector3& value) = 0;
  virtual engine::Vector2 DisappearAncOffset() const = 0;
  virtual void SetDisappearAncOffset(const engine::Vector2& value) = 0;
  virtual bool HasFadeOffDisappear() const = 0;
  virtual void SetHasFadeOffDisappear(bool value) = 0;
};

class BaseFeedback : public Windows::BaseWindow, public IFeedback, public engine::IPoolable {
 public:
  engine::Ref<engine::RectTransform> content;

  float Duration() const override { return duration; }
  void SetDuration(float value) override { duration = value; }
  float Scale() const override { return scale; }
  void SetScale(float value) override { scale = value; }
  float RotationAngle() const override { return rotationAngle; }
  void SetRotationAngle(float value) override { rotationAngle = value; }
  int RotationRepeat() const override { return rotationRepeat; }
  void SetRotationRepeat(int value) override { rotationRepeat = value; }
  engine::Vector3 AppearPosition() const override { return appearPosition; }
  void SetAppearPosition(const engine::Vector3& value) override { appearPosition = value; }
  engine::Vector2 DisappearAncOffset() const override { return disappearAncOffset; }
  void SetDisappearAncOffset(const engine::Vector2& value) override { disappearAncOffset = value; }
  bool HasFadeOffDisappear() const override { return hasFadeOffDisappear; }
  void SetHasFadeOffDisappear(bool value) override { hasFadeOffDisappear = value; }

  engine::Vector2 disappearAncPosition() const { return appearAncPosition + disappearAncOffset; }
  bool IsFeedbackInitialized() const { return isInitialized; }

  void OnSpawned() override;
  void OnDespawned() override;

 protected:
  virtual void SetDefaults();
  void Initialize() override;
  void OnPreAppear() override;
  engine::Routine AppearProgress() override;
  void OnAppearingComplete() override;

  bool isInitialized = false;

 private:
  void StopContentTweens();

  float duration = 0.25f;       // seconds of the whole wobble
  float scale = 1.0f;
  float rotationAngle = 30.0f;  // degrees about the screen normal
  int rotationRepeat = 5;       // wobble swings
  engine::Vector3 appearPosition{0.0f};
  engine::Vector2 appearAncPosition{0.0f};
  engine::Vector2 disappearAncOffset{0.0f, 50.0f};
  bool hasFadeOffDisappear = true;
};

}  // namespace OrvelGames::Systems::Feedback
