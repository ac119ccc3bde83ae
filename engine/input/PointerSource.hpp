// PointerSource: something other than the platform that produces pointer events (scripted
// input, replays). TouchGestures polls its sources every frame right after the platform's
// events, so their events take exactly the path real ones take.
#pragma once

#include "engine/core/Platform.hpp"

#include <vector>

namespace engine {

class PointerSource {
 public:
  virtual ~PointerSource() = default;
  // Appends this frame's events.
  virtual void PollPointers(std::vector<PointerEvent>& out) = 0;
};

}  // namespace engine
