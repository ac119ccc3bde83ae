// Material: how a mesh is shaded — base colour, emission colour and an optional texture.
// Colours are also reachable by shader property name, as content and tweens address them.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "engine/math/Color.hpp"
#include "engine/render/RenderIds.hpp"

namespace engine {

class Material {
 public:
  static constexpr std::string_view ColorProperty = "_Color";
  static constexpr std::string_view BaseColorProperty = "_BaseColor";  // same as _Color
  static constexpr std::string_view EmissionColorProperty = "_EmissionColor";

  std::string name;
  Color color = Color::White();          // alpha below 1 draws the mesh blended
  Color emissionColor = Color::Black();  // added after lighting; alpha is ignored
  TextureId mainTexture = TextureId::None;

  Material() = default;
  explicit Material(std::string materialName, Color baseColor = Color::White())
      : name(std::move(materialName)), color(baseColor) {}

  // Known names set the matching field; any other name is kept with the material so
  // that GetColor returns it, but the shading does not use it.
  void SetColor(std::string_view property, const Color& value);
  // The colour under that name, or black when the material has none.
  Color GetColor(std::string_view property) const;
  bool HasColor(std::string_view property) const;

 private:
  std::map<std::string, Color, std::less<>> otherColors;
};

}  // namespace engine
