// Reused move curves.
#include "game/vehicles/MoveCurves.hpp"

#include "game/board/Constants.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/Ref.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace OrvelGames::Vehicle {
namespace {

// Every curve made and not yet destroyed; the inactive ones wait for a move.
std::vector<engine::Ref<engine::Spline>>& Curves() {
  static std::vector<engine::Ref<engine::Spline>> curves;
  return curves;
}

}  // namespace

engine::Spline& MoveCurves::Take(std::size_t points) {
  auto& curves = Curves();
  std::erase_if(curves, [](const engine::Ref<engine::Spline>& curve) { return !curve; });
  for (const auto& curve : curves) {
    engine::GameObject& holder = curve->gameObject();
    if (holder.activeSelf()) continue;
    holder.SetActive(true);
    // What a new spline starts with (its points are set by the move).
    curve->SetInterpolation(engine::SplineInterpolation::BSpline);
    curve->curve().SetSampleRate(engine::SplineCurve::DEFAULT_SAMPLE_RATE);
    curve->curve().Reserve(points);
    return *curve;
  }
  engine::GameObject* holder = engine::GameObject::Create(std::string(Constants::INPUT_SPLINE_NAME));
  auto* spline = holder->AddComponent<engine::Spline>();
  spline->curve().Reserve(points);
  curves.emplace_back(spline);
  return *spline;
}

void MoveCurves::Release(engine::Spline& spline) {
  const auto& curves = Curves();
  const bool ours = std::any_of(curves.begin(), curves.end(),
                                [&spline](const engine::Ref<engine::Spline>& curve) { return curve.Get() == &spline; });
  if (ours) {
    spline.gameObject().SetActive(false);
  } else {
    engine::Destroy(&spline.gameObject());
  }
}

void MoveCurves::Prepare(std::size_t points) { Release(Take(points)); }

}  // namespace OrvelGames::Vehicle
