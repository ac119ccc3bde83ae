// CurrencyParticleFlow: a burst of icon copies flown from a point to a target rectangle on
// the global routine scheduler: they appear, scatter, fly to the target and punch its scale,
// then the completion hears the flow's amount. A flight cut short by the scheduler's
// KillAll still removes its icons and completes, so the amount is never lost.
#pragma once

#include <functional>
#include <optional>

#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Math.hpp"
#include "engine/routine/Routine.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiSprite.hpp"

namespace OrvelGames::UI::Currency {

class CurrencyParticleFlow {
 public:
  using Completion = std::function<void(std::optional<double>)>;

  CurrencyParticleFlow(float time = 0.7f, float startScale = 1.2f, float randomizePosition = 0.05f,
                       int count = 1, std::optional<double> currencyAmount = std::nullopt);

  // From a point of the main camera's world, seen where it shows on the screen.
  void MoveFromTo(std::optional<engine::UiSprite> sprite, const engine::Vector3& fromWorldPosition,
                  engine::RectTransform& to, engine::Transform& parent, Completion onComplete);
  // From a rectangle of the user interface, which first becomes the last of its siblings.
  void MoveFromTo(std::optional<engine::UiSprite> sprite, engine::RectTransform& from,
                  engine::RectTransform& to, engine::Transform& parent, Completion onComplete);

  float Time() const { return time; }

 private:
  // The flight from a point of the user interface's world (the canvas's space).
  static engine::Routine Flight(CurrencyParticleFlow flow, std::optional<engine::UiSprite> sprite,
                                engine::Vector3 start, engine::Ref<engine::RectTransform> to,
                                engine::Ref<engine::Transform> parent, Completion onComplete);

  float time;               // seconds of the whole flight; lowered as it runs
  float startScale;         // scale of the icons as they appear
  float randomizePosition;  // scatter, as a fraction of the canvas's plane distance
  int count;                // icons
  std::optional<double> currencyAmount;
};

}  // namespace OrvelGames::UI::Currency
