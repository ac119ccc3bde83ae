// Framing: the camera looks along a fixed direction at the group's centre and backs off (or,
// orthographic, grows its size) until every member fits inside the margins.
#include "engine/rig/VirtualCamera.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/Camera.hpp"
#include "engine/rig/TargetGroup.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

TargetGroup* VirtualCamera::group() const {
  Transform* t = lookAt.Get();
  return t != nullptr ? t->gameObject().GetComponent<TargetGroup>() : nullptr;
}

void VirtualCamera::LateUpdate() { Frame(damping <= 0.0f); }

void VirtualCamera::Frame(bool snap) {
  Camera* camera = outputCamera ? outputCamera.Get() : Camera::main();
  TargetGroup* targets = group();
  Bounds bounds;
  if (camera == nullptr || targets == nullptr || !targets->TryGetBounds(bounds)) return;

  const Quaternion rotation = Euler(viewAngles);
  const Quaternion inverse = glm::inverse(rotation);
  const Vector3 centre = bounds.center;
  const float keep = std::clamp(1.0f - 2.0f * screenMargin, 0.05f, 1.0f);
  // The part of the viewport below the inset, as a fraction of its height; the members are
  // centred in it by raising the camera.
  const float below = std::clamp(1.0f - topInset, 0.1f, 1.0f);
  const float lift = 1.0f - below;  // view heights (half-height units) the centre moves down

  // Member corners in the view's axes, relative to the centre.
  Vector3 corners[8];
  const Vector3 lo = bounds.min();
  const Vector3 hi = bounds.max();
  for (int i = 0; i < 8; ++i) {
    const Vector3 p{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
    corners[i] = inverse * (p - centre);
  }

  Vector3 position;
  float orthoSize = camera->orthographicSize;
  if (camera->orthographic) {
    float halfHeight = 0.1f;
    for (const Vector3& q : corners) {
      halfHeight = std::max({halfHeight, std::abs(q.y) / below, std::abs(q.x) / camera->aspect()});
    }
    orthoSize = halfHeight / keep;
    float back = minimumDistance;
    for (const Vector3& q : corners) back = std::max(back, camera->nearClipPlane + 0.5f - q.z);
    position = centre - rotation * Vector3(0.0f, -lift * orthoSize, back);
  } else {
    const float tanHalf = std::tan(glm::radians(camera->fieldOfView) * 0.5f);
    const float tanV = tanHalf * keep * below;
    const float tanH = tanHalf * keep * camera->aspect();
    float distance = minimumDistance;
    for (const Vector3& q : corners) {
      distance = std::max({distance, std::abs(q.x) / tanH - q.z, std::abs(q.y) / tanV - q.z});
    }
    position = centre - rotation * Vector3(0.0f, -lift * distance * tanHalf, distance);
  }

  Transform& cameraTransform = camera->transform();
  if (snap) {
    cameraTransform.SetPositionAndRotation(position, rotation);
    camera->orthographicSize = orthoSize;
    return;
  }
  const float t = 1.0f - std::exp(-Time::deltaTime() * 3.0f / damping);
  cameraTransform.SetPositionAndRotation(glm::mix(cameraTransform.position(), position, t),
                                         glm::slerp(cameraTransform.rotation(), rotation, t));
  camera->orthographicSize += (orthoSize - camera->orthographicSize) * t;
}

}  // namespace engine
