// Safe-area anchors and the panel that follows them.
#include "engine/ui/SafeAreaPanel.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

// Converts the safe area from pixels to screen fractions and applies them as anchors. Update polls
// through Refresh, which calls Apply only on a change, while the conform setters call it directly.
// On a 2000 pixel high screen, an area from 100 to 1900 gives anchors 0.05 and 0.95.
std::optional<AnchorRange> SafeAreaAnchors(const Rect& area, const Vector2& screenSize, bool conformX,
                                           bool conformY) {
  if (screenSize.x <= 0.0f || screenSize.y <= 0.0f) return std::nullopt;
  Rect r = area;
  if (!conformX) {
    r.x = 0.0f;
    r.width = screenSize.x;
  }
  if (!conformY) {
    r.y = 0.0f;
    r.height = screenSize.y;
  }
  const AnchorRange anchors{{r.x / screenSize.x, r.y / screenSize.y},
                            {r.xMax() / screenSize.x, r.yMax() / screenSize.y}};
  if (anchors.min.x < 0.0f || anchors.min.y < 0.0f || anchors.max.x < 0.0f || anchors.max.y < 0.0f) {
    return std::nullopt;
  }
  return anchors;
}

void SafeAreaPanel::SetConformX(bool value) {
  followX = value;
  Apply();
}

void SafeAreaPanel::SetConformY(bool value) {
  followY = value;
  Apply();
}

void SafeAreaPanel::OnEnable() { Refresh(); }

void SafeAreaPanel::Update() { Refresh(); }

void SafeAreaPanel::Refresh() {
  // `applied` forces the first pass, when the remembered values are still defaults.
  if (applied && Screen::safeArea() == lastArea && Screen::width() == lastWidth && Screen::height() == lastHeight &&
      Screen::orientation() == lastOrientation) {
    return;
  }
  Apply();
}

void SafeAreaPanel::Apply() {
  // Recorded before the anchors are checked, so a rejected area is not retried until something
  // changes.
  applied = true;
  lastArea = Screen::safeArea();
  lastWidth = Screen::width();
  lastHeight = Screen::height();
  lastOrientation = Screen::orientation();
  const auto anchors = SafeAreaAnchors(lastArea, {static_cast<float>(lastWidth), static_cast<float>(lastHeight)},
                                       followX, followY);
  if (!anchors) return;
  RectTransform& rect = RectTransform::Of(gameObject());
  rect.SetAnchors(anchors->min, anchors->max);
  // With no extra size and no offset, the rectangle is exactly the anchors' box.
  rect.SetSizeDelta(Vector2(0.0f));
  rect.SetAnchoredPosition(Vector2(0.0f));
}

}  // namespace engine
