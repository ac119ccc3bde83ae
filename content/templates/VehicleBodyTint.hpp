// VehicleBodyTint: gives every body renderer of a vehicle the body colour that the vehicle
// picked for its last renderer, so the whole body shows one colour; windows and lights
// keep theirs.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/render/MeshRenderer.hpp"

#include <vector>

namespace content {

class VehicleBodyTint : public engine::Component {
 public:
  int bodyMaterialIndex = 0;
  // The renderers that show the body colour in slot bodyMaterialIndex.
  std::vector<engine::Ref<engine::MeshRenderer>> bodies;

  // On waking, right after the vehicle picked its colour: the first frame drawn shows one.
  void Awake() override;
};

}  // namespace content
