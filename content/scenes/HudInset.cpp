// The heading's band: the screen above the safe area, then the heading's offset and height
// in canvas units, scaled to pixels.
#include "content/scenes/HudInset.hpp"

#include "engine/core/Screen.hpp"
#include "engine/rig/VirtualCamera.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"

#include <algorithm>

namespace content {

void HudInset::LateUpdate() {
  engine::VirtualCamera* vcam = camera.Get();
  const engine::Canvas* hud = canvas.Get();
  const engine::RectTransform* band = heading.Get();
  const float screenHeight = static_cast<float>(engine::Screen::height());
  if (vcam == nullptr || hud == nullptr || band == nullptr || screenHeight <= 0.0f) return;
  const engine::Rect safe = engine::Screen::safeArea();
  const float aboveSafe = screenHeight - (safe.y + safe.height);
  const float pixels = aboveSafe + hud->scaleFactor() * (band->sizeDelta().y - band->anchoredPosition().y);
  vcam->topInset = std::clamp(pixels / screenHeight, 0.0f, 0.9f);
}

}  // namespace content
