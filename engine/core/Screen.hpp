// Screen: size of the drawable area in pixels, its density, orientation and safe area.
// The platform sets them; the headless platform uses a phone-like 1080 x 1920 by default.
#pragma once

#include "engine/math/Geometry.hpp"

namespace engine {

enum class ScreenOrientation { Portrait, Landscape };

class Screen {
 public:
  static int width() { return w; }
  static int height() { return h; }
  static float dpi() { return density; }
  static ScreenOrientation orientation() { return w > h ? ScreenOrientation::Landscape : ScreenOrientation::Portrait; }
  // The part of the screen not covered by notches or rounded corners (pixels, origin bottom left).
  static Rect safeArea() { return hasSafeArea ? safe : Rect{0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)}; }

  static void SetSize(int width, int height);
  static void SetDpi(float value) { density = value; }
  static void SetSafeArea(const Rect& area);
  static void ClearSafeArea() { hasSafeArea = false; }

 private:
  static int w;
  static int h;
  static float density;
  static Rect safe;
  static bool hasSafeArea;
};

}  // namespace engine
