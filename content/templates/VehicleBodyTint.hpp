// VehicleBodyTint: gives every block of a vehicle the body colour that the vehicle picked
// for its last renderer, so the whole body shows one colour.
#pragma once

#include "engine/core/Component.hpp"

namespace content {

class VehicleBodyTint : public engine::Component {
 public:
  int bodyMaterialIndex = 0;

  void Start() override;
};

}  // namespace content
