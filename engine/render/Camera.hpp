// Camera: projection (perspective or orthographic), viewport and the conversions between
// world, viewport and screen space. Looks along its transform's +z with +y up. Needs no
// render backend, so all of it works headless.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/math/Geometry.hpp"

#include <vector>

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view height, world units
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  Rect rect{0.0f, 0.0f, 1.0f, 1.0f};  // viewport, fractions of the screen
  Color backgroundColor = Color::Hex(0x314D79);
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  float depth = 0.0f;  // cameras render in increasing depth
  int cullingMask = ~0;  // layers drawn: bit n set draws renderers on layer n

  // First enabled camera tagged "MainCamera".
  static Camera* main();
  static const std::vector<Camera*>& allCameras();

  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  Matrix4x4 worldToCameraMatrix() const;  // view matrix (right-handed, looking down -z)
  Matrix4x4 projectionMatrix() const;     // clip z in [-1, 1]

  // Screen points are pixels from the bottom left; z is the distance in front of the camera.
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  Ray ScreenPointToRay(const Vector2& screen) const;
  Ray ViewportPointToRay(const Vector2& viewport) const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
