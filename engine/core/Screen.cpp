// Screen storage.
#include "engine/core/Screen.hpp"

namespace engine {

// Holds the shared screen values. Sizes below 1 become 1, and a resize leaves a safe area already
// set unchanged.
int Screen::w = 1080;
int Screen::h = 1920;
float Screen::density = 160.0f;
Rect Screen::safe{};
bool Screen::hasSafeArea = false;

void Screen::SetSize(int width, int height) {
  w = width > 0 ? width : 1;
  h = height > 0 ? height : 1;
}

void Screen::SetSafeArea(const Rect& area) {
  safe = area;
  hasSafeArea = true;
}

}  // namespace engine
