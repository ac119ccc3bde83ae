// The value types a getter/setter tween can drive, packed into four doubles so one record
// layout serves them all. Quaternions interpolate by slerp, everything else by components.
#pragma once

#include "engine/math/Geometry.hpp"
#include "engine/math/Math.hpp"

#include <glm/vec4.hpp>

#include <concepts>
#include <cstdint>

namespace engine {

using PackedValue = glm::dvec4;

enum class TweenValueType : std::uint8_t { Float, Double, Vector2, Vector3, Color, Quaternion };

template <class T>
struct TweenValue;

template <>
struct TweenValue<float> {
  static constexpr TweenValueType type = TweenValueType::Float;
  static PackedValue Pack(float v) { return {v, 0.0, 0.0, 0.0}; }
  static float Unpack(const PackedValue& p) { return static_cast<float>(p.x); }
};

template <>
struct TweenValue<double> {
  static constexpr TweenValueType type = TweenValueType::Double;
  static PackedValue Pack(double v) { return {v, 0.0, 0.0, 0.0}; }
  static double Unpack(const PackedValue& p) { return p.x; }
};

template <>
struct TweenValue<Vector2> {
  static constexpr TweenValueType type = TweenValueType::Vector2;
  static PackedValue Pack(const Vector2& v) { return {v.x, v.y, 0.0, 0.0}; }
  static Vector2 Unpack(const PackedValue& p) {
    return {static_cast<float>(p.x), static_cast<float>(p.y)};
  }
};

template <>
struct TweenValue<Vector3> {
  static constexpr TweenValueType type = TweenValueType::Vector3;
  static PackedValue Pack(const Vector3& v) { return {v.x, v.y, v.z, 0.0}; }
  static Vector3 Unpack(const PackedValue& p) { return Vector3(glm::dvec3(p)); }
};

template <>
struct TweenValue<Color> {
  static constexpr TweenValueType type = TweenValueType::Color;
  static PackedValue Pack(const Color& c) { return {c.r, c.g, c.b, c.a}; }
  static Color Unpack(const PackedValue& p) {
    return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z),
            static_cast<float>(p.w)};
  }
};

template <>
struct TweenValue<Quaternion> {
  static constexpr TweenValueType type = TweenValueType::Quaternion;
  static PackedValue Pack(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
  static Quaternion Unpack(const PackedValue& p) {
    return {static_cast<float>(p.w), static_cast<float>(p.x), static_cast<float>(p.y),
            static_cast<float>(p.z)};
  }
};

template <class T>
concept Tweenable = requires(const T& v, const PackedValue& p) {
  { TweenValue<T>::Pack(v) } -> std::same_as<PackedValue>;
  { TweenValue<T>::Unpack(p) } -> std::same_as<T>;
};

// The value a fraction `t` of the way from `from` to `to` (t may leave [0, 1] for overshooting
// curves).
PackedValue Interpolate(TweenValueType type, const PackedValue& from, const PackedValue& to,
                        double t);
// Length of the change from `from` to `to`: the absolute difference, the vector length, or the
// angle in degrees for quaternions.
double Distance(TweenValueType type, const PackedValue& from, const PackedValue& to);

}  // namespace engine
