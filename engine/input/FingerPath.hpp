// FingerPath: one scripted finger: it goes down at a point at a given script time, moves
// along straight steps, and goes up when the last step ends.
#pragma once

#include "engine/math/Math.hpp"

#include <vector>

namespace engine {

struct FingerStep {
  Vector2 by{0.0f};        // pixels moved over the step; zero holds the finger still
  float duration = 0.0f;   // seconds; zero jumps at once
};

struct FingerPath {
  float at = 0.0f;         // script seconds when the finger goes down
  Vector2 from{0.0f};      // screen pixels, origin at the bottom left
  std::vector<FingerStep> steps{};
  int id = -1;             // pointer id; -1 takes one of the script's own
  bool mouse = false;

  // Down at `from`, a straight drag by `by` over `duration`, up.
  static FingerPath Swipe(const Vector2& from, const Vector2& by, float duration, float at = 0.0f) {
    return FingerPath{.at = at, .from = from, .steps = {{.by = by, .duration = duration}}};
  }
  // Down and up at one point, held for `hold` seconds.
  static FingerPath Tap(const Vector2& at, float hold = 0.0f, float time = 0.0f) {
    return FingerPath{.at = time, .from = at, .steps = {{.duration = hold}}};
  }

  float duration() const {
    float total = 0.0f;
    for (const FingerStep& s : steps) total += s.duration;
    return total;
  }
  // Where the finger is `t` seconds after it went down.
  Vector2 PositionAt(float t) const;
};

}  // namespace engine
