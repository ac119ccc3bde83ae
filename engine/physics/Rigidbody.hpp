// Rigidbody: marks an object and its children as moving (kinematic) bodies. Colliders of
// such an object pair with every collider; colliders without one are static scenery and never
// pair with each other. There is no simulation: kinematic bodies move where their transforms
// are put. A Rigidbody counts from its first activation until it is destroyed; disabling
// the component does not detach it.
#pragma once

#include "engine/core/Component.hpp"

namespace engine {

class Rigidbody final : public Component {
 public:
  void OnEnable() override;
  void OnDestroy() override;
};

}  // namespace engine
