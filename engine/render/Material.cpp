// Material: colour access by property name.
#include "engine/render/Material.hpp"

namespace engine {
namespace {

// Reads and writes a material's colours by property name. Two names share the base colour field,
// one reaches the emission colour, and other names go to a map, so the fixed names never land in
// otherColors.
bool IsBaseColor(std::string_view property) {
  return property == Material::ColorProperty || property == Material::BaseColorProperty;
}

}  // namespace

void Material::SetColor(std::string_view property, const Color& value) {
  if (IsBaseColor(property)) {
    color = value;
  } else if (property == EmissionColorProperty) {
    emissionColor = value;
  } else if (auto it = otherColors.find(property); it != otherColors.end()) {
    it->second = value;
  } else {
    otherColors.emplace(std::string(property), value);
  }
}

Color Material::GetColor(std::string_view property) const {
  if (IsBaseColor(property)) return color;
  if (property == EmissionColorProperty) return emissionColor;
  if (auto it = otherColors.find(property); it != otherColors.end()) return it->second;
  // Black can also be a stored colour; HasColor tells the two cases apart.
  return Color::Black();
}

bool Material::HasColor(std::string_view property) const {
  return IsBaseColor(property) || property == EmissionColorProperty ||
         otherColors.find(property) != otherColors.end();
}

}  // namespace engine
