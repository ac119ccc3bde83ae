// Canvas: the root of a UI tree. A root canvas (one with no canvas above it) covers the
// screen, or the viewport of a camera, and drives its own Transform so that its rectangle
// fills that area: in overlay mode one world unit is one screen pixel; through a camera the
// canvas faces the camera at planeDistance. Layout units are pixels divided by the scale
// factor, which can follow the screen size against a reference resolution. A canvas under
// another canvas is laid out and drawn as part of its root.
//
// Draw order between root canvases: camera canvases first, by camera depth, then sort order,
// then the farther plane first; overlay canvases after them by sort order; remaining ties in
// hierarchy order (scene, then sibling order from the root).
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/math/Geometry.hpp"

namespace engine {

class Camera;
class RectTransform;

enum class CanvasRenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1 };
enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public Component {
 public:
  ~Canvas() override;

  CanvasRenderMode renderMode() const { return mode; }
  void SetRenderMode(CanvasRenderMode value);
  // The camera of ScreenSpaceCamera mode; without one the canvas renders as an overlay.
  Camera* worldCamera() const { return camera.Get(); }
  void SetWorldCamera(Camera* value);
  float planeDistance() const { return distance; }  // world units in front of the camera
  void SetPlaneDistance(float value);
  int sortingOrder() const { return sortOrder; }
  void SetSortingOrder(int value) { sortOrder = value; }

  CanvasScaleMode scaleMode() const { return scaling; }
  void SetScaleMode(CanvasScaleMode value) { scaling = value; }
  // Pixels per layout unit in ConstantPixelSize mode.
  void SetConstantScaleFactor(float value) { constantScale = value > 0.0f ? value : 1.0f; }
  // Layout size (units) that fits the reference in ScaleWithScreenSize mode.
  const Vector2& referenceResolution() const { return reference; }
  void SetReferenceResolution(const Vector2& value);
  // 0 follows the width, 1 the height; between them a geometric blend of the two.
  float matchWidthOrHeight() const { return match; }
  void SetMatchWidthOrHeight(float value);

  // Pixels per layout unit, as used now.
  float scaleFactor() const;
  // The screen pixels the canvas covers.
  Rect pixelRect() const;
  // The canvas rectangle in layout units, centred on the canvas origin.
  Rect rectInUnits() const;
  // The camera the canvas renders through now, or null for an overlay.
  Camera* renderCamera() const;

  bool isRootCanvas() const;
  RectTransform& rectTransform();

  // Maps world points (of this canvas's space) to homogeneous screen points.
  Matrix4x4 WorldToScreenMatrix() const;
  // Screen pixels of a world point; false when it is behind the camera.
  bool WorldToScreenPoint(const Vector3& world, Vector2& screen) const;

  // Lays out every canvas now (otherwise done at the start of each frame).
  static void ForceUpdateCanvases();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class CanvasSystem;
  friend class RectTransform;
  // Moves, turns and scales the root canvas's Transform onto the area it covers.
  void ApplyRootPose();

  CanvasRenderMode mode = CanvasRenderMode::ScreenSpaceOverlay;
  Ref<Camera> camera;
  float distance = 100.0f;
  int sortOrder = 0;
  CanvasScaleMode scaling = CanvasScaleMode::ConstantPixelSize;
  float constantScale = 1.0f;
  Vector2 reference{1080.0f, 1920.0f};
  float match = 0.0f;
  Ref<RectTransform> rect;
};

}  // namespace engine
