// RectTransform: the layout rectangle of a UI object, next to its Transform. The rectangle
// is placed inside the parent's rectangle by anchors (fractions of the parent), a pivot
// (fraction of itself), an anchored position (pivot offset from the anchor reference point,
// which is the anchors' box at the pivot fraction) and a size delta (size beyond the
// anchors' box). Rotation, scale and sibling order are the Transform's.
//
// The anchored position is the source of truth: layout writes the Transform's local x, y
// from it whenever the parent's rectangle changes, and a Transform moved by other code (a
// world-position tween, SetPosition) is read back into it. A new RectTransform takes the
// Transform's local x, y as its anchored position. Canvas layout runs at the start of every
// frame and when a draw list is built; setters of this class apply at once.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/math/Geometry.hpp"
#include "engine/ui/ScreenMapping.hpp"

#include <array>
#include <cstdint>
#include <string>

namespace engine {

class Canvas;
class CanvasGroup;
class Graphic;

class RectTransform final : public Component {
 public:
  RectTransform();
  ~RectTransform() override;

  // The object's RectTransform, added when it has none.
  static RectTransform& Of(GameObject& object);
  // The object's RectTransform or null, without a dynamic_cast (layout walks use it).
  static RectTransform* Find(const GameObject& object);
  // A new active object with a RectTransform, under `parent` when given.
  static RectTransform& Create(std::string name, RectTransform* parent = nullptr);

  const Vector2& anchorMin() const { return minAnchor; }
  void SetAnchorMin(const Vector2& value);
  const Vector2& anchorMax() const { return maxAnchor; }
  void SetAnchorMax(const Vector2& value);
  void SetAnchors(const Vector2& min, const Vector2& max);
  const Vector2& pivot() const { return pivotPoint; }
  void SetPivot(const Vector2& value);
  const Vector2& sizeDelta() const { return extraSize; }
  void SetSizeDelta(const Vector2& value);

  Vector2 anchoredPosition() const;
  void SetAnchoredPosition(const Vector2& value);
  Vector3 anchoredPosition3D() const;
  void SetAnchoredPosition3D(const Vector3& value);

  // Edges relative to the anchors' box: lower left corner and upper right corner.
  Vector2 offsetMin() const;
  void SetOffsetMin(const Vector2& value);
  Vector2 offsetMax() const;
  void SetOffsetMax(const Vector2& value);

  // In the object's local units, relative to the pivot.
  Rect rect() const;
  // The RectTransform of the parent object, or null.
  RectTransform* parentRect() const;
  // The root canvas this rectangle is laid out in, or null.
  Canvas* canvas() const;

  // Corners bottom left, top left, top right, bottom right. The world and screen forms bring
  // this rectangle's placement up to date first.
  std::array<Vector3, 4> GetLocalCorners() const;
  std::array<Vector3, 4> GetWorldCorners();
  // Screen pixels (origin bottom left) through the root canvas; false outside any canvas or
  // when a corner is behind the canvas camera.
  bool GetScreenCorners(std::array<Vector2, 4>& out);
  // Bounds of the screen corners; empty when GetScreenCorners fails.
  Rect GetScreenRect();
  // The local point (units, relative to the pivot) under a screen point, on this rectangle's
  // plane; false when the plane is seen edge-on or outside a canvas.
  bool ScreenPointToLocalPoint(const Vector2& screen, Vector2& local);
  bool ContainsScreenPoint(const Vector2& screen);

  // Rectangle of a child with these settings inside `parent` (local to the child's pivot).
  Rect RectIn(const Rect& parent) const;

  void OnDestroy() override;

 private:
  friend class CanvasSystem;
  friend class Graphic;
  friend class CanvasGroup;
  friend class Canvas;

  Vector2 ReferenceIn(const Rect& parent) const;
  Rect ParentRectValue() const;
  // Places the rect so that its corners sit `min` and `max` from its anchors.
  void SetOffsets(const Vector2& min, const Vector2& max);
  // Places the Transform against `parent` (see the header comment).
  void Sync(const Rect& parent);
  // After this rectangle changed: places it and every descendant.
  void Relayout();
  // Places every rectangle from the root canvas down to this one.
  void PlaceChain();
  bool IsCanvasRoot() const;
  void RelayoutChildren(const Rect& own);
  bool LocalToScreen(ScreenMapping& out) const;

  Vector2 minAnchor{0.5f};
  Vector2 maxAnchor{0.5f};
  Vector2 pivotPoint{0.5f};
  Vector2 extraSize{100.0f};
  Vector2 anchored{0.0f};
  Vector2 written{0.0f};  // local x, y that layout last gave the Transform
  bool placed = false;    // `anchored` has been set or read from the Transform

  // Components of the same object that the canvas walk needs without a search.
  Graphic* graphic = nullptr;
  CanvasGroup* group = nullptr;
  Canvas* ownCanvas = nullptr;

  mutable const Transform* cachedParentTransform = nullptr;
  mutable RectTransform* cachedParentRect = nullptr;
  mutable std::uint64_t cachedStamp = 0;
};

}  // namespace engine
