// Headless platform: hands over the scripted events once.
#include "engine/platform/headless/HeadlessPlatform.hpp"

namespace engine {

// Merges the scripted events into the caller's batch, then clears them so that none is delivered
// twice, and supplies frame lengths.
void HeadlessPlatform::PollEvents(PlatformEvents& out) {
  out.pointers.insert(out.pointers.end(), pending.pointers.begin(), pending.pointers.end());
  out.keys.insert(out.keys.end(), pending.keys.begin(), pending.keys.end());
  if (pending.pause.has_value()) out.pause = pending.pause;
  out.quitRequested = out.quitRequested || pending.quitRequested;
  pending.Clear();
}

double HeadlessPlatform::NextFrameDelta() {
  // Negative marks no one-shot as set, so a one-shot of 0.0 still counts, for one call.
  if (oneShotDelta >= 0.0) {
    const double d = oneShotDelta;
    oneShotDelta = -1.0;
    return d;
  }
  return delta;
}

}  // namespace engine
