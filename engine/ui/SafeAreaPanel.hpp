// Safe-area layout: anchors that keep a full-screen panel inside the part of the screen not
// covered by notches, rounded corners or system bars, and a component that applies them
// whenever the screen size, orientation or safe area changes.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Screen.hpp"
#include "engine/math/Geometry.hpp"

#include <optional>

namespace engine {

struct AnchorRange {
  Vector2 min{0.0f};
  Vector2 max{1.0f};
};

// Anchors covering `area` (pixels) of a screen of `screenSize` pixels; an axis that does not
// conform spans the whole screen. None when the screen has no size or an anchor would be
// negative.
std::optional<AnchorRange> SafeAreaAnchors(const Rect& area, const Vector2& screenSize, bool conformX = true,
                                           bool conformY = true);

// Keeps its RectTransform (a child of a full-screen canvas) on Screen::safeArea().
class SafeAreaPanel : public Component {
 public:
  bool conformX() const { return followX; }
  void SetConformX(bool value);
  bool conformY() const { return followY; }
  void SetConformY(bool value);

  // Applies the safe area if anything it depends on changed since the last application.
  void Refresh();

  void OnEnable() override;
  void Update() override;

 private:
  void Apply();

  bool followX = true;
  bool followY = true;
  bool applied = false;
  Rect lastArea;
  int lastWidth = 0;
  int lastHeight = 0;
  ScreenOrientation lastOrientation = ScreenOrientation::Portrait;
};

}  // namespace engine
