// Camera projection math.
#include "engine/render/Camera.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Screen.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace engine {
namespace {

// Keeps a list of enabled cameras and converts points between world, viewport and screen space.
// OnEnable appends to the list and OnDisable erases from it, so it holds raw pointers in enabling
// order, and main() returns the first one with the tag. World to viewport goes through the two
// matrices, while the way back works directly from the field of view or the orthographic size, so
// a change to one direction must be matched in the other.
std::vector<Camera*>& cameras() {
  static std::vector<Camera*> list;
  return list;
}

}  // namespace

Camera* Camera::main() {
  for (Camera* c : cameras()) {
    if (c->CompareTag("MainCamera")) return c;
  }
  return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() { return cameras(); }

void Camera::OnEnable() { cameras().push_back(this); }

void Camera::OnDisable() { std::erase(cameras(), this); }

Rect Camera::pixelRect() const {
  const float w = static_cast<float>(Screen::width());
  const float h = static_cast<float>(Screen::height());
  return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

// Truncates the fraction; the minimum of 1 keeps aspect() from dividing by zero when the viewport
// has no height.
int Camera::pixelWidth() const { return std::max(1, static_cast<int>(pixelRect().width)); }
int Camera::pixelHeight() const { return std::max(1, static_cast<int>(pixelRect().height)); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Matrix4x4 Camera::worldToCameraMatrix() const {
  // Unit scale is passed in, so scaling the camera's object does not change the view.
  const Matrix4x4 cameraToWorld = TRS(transform().position(), transform().rotation(), Vectors::one);
  // Mirrors z after the inverse, because the camera looks along its local +z: a point 5 units
  // ahead gets view z -5.
  const Matrix4x4 flip = glm::scale(Matrix4x4(1.0f), Vector3(1.0f, 1.0f, -1.0f));
  return flip * glm::inverse(cameraToWorld);
}

Matrix4x4 Camera::projectionMatrix() const {
  if (orthographic) {
    const float h = orthographicSize;
    const float w = h * aspect();
    return glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  const Vector4 view = worldToCameraMatrix() * Vector4(world, 1.0f);
  const Vector4 clip = projectionMatrix() * view;
  // In perspective, clip.w is near 0 for a point level with the camera, and this avoids a division
  // by zero.
  const float w = std::abs(clip.w) < 1e-12f ? 1e-12f : clip.w;
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  const Vector3 v = WorldToViewportPoint(world);
  const Rect r = pixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
  const float ndcX = viewport.x * 2.0f - 1.0f;
  const float ndcY = viewport.y * 2.0f - 1.0f;
  const float z = viewport.z;
  Vector3 local;
  if (orthographic) {
    local = {ndcX * orthographicSize * aspect(), ndcY * orthographicSize, z};
  } else {
    // The view's half height at distance z is z * tan(fov / 2): a 90 degree view at z 10 puts
    // viewport y 1 at local y 10.
    const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
    local = {ndcX * t * aspect() * z, ndcY * t * z, z};
  }
  return transform().position() + transform().rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  const Rect r = pixelRect();
  return ViewportToWorldPoint({(screen.x - r.x) / r.width, (screen.y - r.y) / r.height, screen.z});
}

Ray Camera::ViewportPointToRay(const Vector2& viewport) const {
  // The ray starts on the near plane, not at the camera's position.
  const Vector3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
  const Vector3 farPoint = ViewportToWorldPoint({viewport.x, viewport.y, farClipPlane});
  return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const {
  const Rect r = pixelRect();
  return ViewportPointToRay({(screen.x - r.x) / r.width, (screen.y - r.y) / r.height});
}

}  // namespace engine
