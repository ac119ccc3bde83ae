// Scaling of finger movement to resolution-independent units.
#include "engine/input/Finger.hpp"

#include "engine/core/Screen.hpp"

#include <cmath>

namespace engine {

float ScaledUnitsPerPixel() {
  const float dpi = Screen::dpi();
  return std::isfinite(dpi) && dpi > 0.0f ? kReferenceDpi / dpi : 1.0f;
}

}  // namespace engine
