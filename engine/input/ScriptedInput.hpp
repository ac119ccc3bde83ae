// ScriptedInput: plays timed finger paths as pointer events through TouchGestures, the same
// pipeline the platform's events take (tests, demos, replays). Its clock reads 0 on the
// first frame it feeds and advances by the unscaled frame time; path times are on that
// clock. Disabling it cancels the fingers it holds down and pauses its clock.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/input/FingerPath.hpp"
#include "engine/input/PointerSource.hpp"

#include <vector>

namespace engine {

class ScriptedInput final : public Component, public PointerSource {
 public:
  void Add(FingerPath path);
  // Add(FingerPath::Swipe(from, by, duration, at)) without building the path: a replay adds
  // one per move, and this reuses the storage of an ended one.
  void AddSwipe(const Vector2& from, const Vector2& by, float duration, float at);
  // True when every path added so far has gone up (or was cancelled).
  bool done() const;
  // Script seconds (negative before the first frame it feeds).
  double time() const { return clock; }

  void OnEnable() override;
  void OnDisable() override;
  void PollPointers(std::vector<PointerEvent>& out) override;

 private:
  struct Playing {
    FingerPath path;
    bool down = false;
    bool ended = false;
    Vector2 last{0.0f};
  };

  Playing& NewSlot(const FingerPath& path);

  std::vector<Playing> paths;
  double clock = -1.0;
};

}  // namespace engine
