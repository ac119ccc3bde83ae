// Color: an RGBA colour with float channels in 0..1 (sRGB-encoded, as authored).
#pragma once

#include <algorithm>

#include <glm/vec4.hpp>

namespace engine {

// Does plain per-channel arithmetic on four floats, alpha included, with no clamping of results
// and no conversion to linear light. Sums and products can therefore leave 0..1: White() + White()
// is 2 in all four channels. Lerp clamps its t, so it does not run past either end.
struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float red, float green, float blue, float alpha = 1.0f)
      : r(red), g(green), b(blue), a(alpha) {}

  // From 8-bit channels, as colour pickers and hex codes give them.
  static constexpr Color FromBytes(int red, int green, int blue, int alpha = 255) {
    // The float divisor avoids integer division: 128 gives about 0.502, not 0. Inputs outside
    // 0..255 are not clamped.
    return {red / 255.0f, green / 255.0f, blue / 255.0f, alpha / 255.0f};
  }

  // From 0xRRGGBB.
  static constexpr Color Hex(unsigned rgb, float alpha = 1.0f) {
    // The masks drop anything above the low 24 bits, so alpha comes only from the parameter.
    // 0xFF8000 gives 1, about 0.502 and 0.
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
  }

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }

  static constexpr Color Lerp(const Color& from, const Color& to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
            from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
  }

  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  constexpr glm::vec4 ToVector() const { return {r, g, b, a}; }

  // Fades alpha too; use WithAlpha afterwards to keep the old alpha.
  constexpr Color operator*(float k) const { return {r * k, g * k, b * k, a * k}; }
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr bool operator==(const Color&) const = default;
};

}  // namespace engine
