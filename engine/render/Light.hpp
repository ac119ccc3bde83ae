// Light: the scene's directional light, shining along its object's forward (+z) axis, and
// the ambient colour that lights every surface from all sides. The first enabled light is
// the one drawn; without one the scene gets ambient light only.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/math/Color.hpp"

namespace engine {

class Light : public Component {
 public:
  Color color = Color::White();
  float intensity = 1.0f;
  bool shadows = true;
  float shadowStrength = 0.45f;  // 0 no darkening .. 1 black shadows
  Color ambientColor = Color::FromBytes(150, 160, 185);

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
