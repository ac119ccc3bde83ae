// VirtualCamera: places a real Camera every frame so that all members of the target group on
// its look-at object stay in view, seen from a fixed angle, with a margin around them.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/math/Math.hpp"

namespace engine {

class Camera;
class TargetGroup;
class Transform;

class VirtualCamera : public Component {
 public:
  static constexpr int ExecutionOrder = 900;  // after gameplay has moved the targets

  Ref<Transform> lookAt;        // the object holding the TargetGroup
  Ref<Camera> outputCamera;     // the camera to place; Camera::main() when unset
  Vector3 viewAngles{60.0f, 0.0f, 0.0f};  // pitch, yaw, roll of the view, degrees
  float screenMargin = 0.08f;   // fraction of the viewport kept free on every side
  // Fraction of the viewport's height taken at the top by something drawn over the view (a
  // heading); the members are framed in the rest.
  float topInset = 0.0f;
  float minimumDistance = 2.0f; // world units
  float damping = 0.0f;         // seconds to close most of the gap; 0 snaps

  void LateUpdate() override;
  // Places the camera now (also used by LateUpdate).
  void Frame(bool snap = true);

 private:
  TargetGroup* group() const;
};

}  // namespace engine
