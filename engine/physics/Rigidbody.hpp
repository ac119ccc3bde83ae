// Rigidbody: makes the colliders of its object and of its children moving (kinematic)
// bodies. There is no simulation: a kinematic body is wherever its transforms put it.
// Colliders without a Rigidbody are static scenery, and scenery never pairs with scenery.
// A Rigidbody counts from its first activation until it is destroyed; disabling the
// component does not detach it.
#pragma once

#include "engine/core/Component.hpp"

namespace engine {

class Rigidbody final : public Component {
 public:
  void OnEnable() override;
  void OnDestroy() override;
};

}  // namespace engine
