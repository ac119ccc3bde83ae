// Vector, matrix and quaternion aliases over GLM, and the rotation helpers the engine uses.
// Space convention: x right, y up, z forward (away from the viewer); angles in degrees.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Vector2Int = glm::ivec2;
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;

namespace Vectors {
inline constexpr Vector3 zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 one{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 left{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 back{0.0f, 0.0f, -1.0f};
}  // namespace Vectors

inline const Quaternion kIdentityRotation{1.0f, 0.0f, 0.0f, 0.0f};

// The cosine and sine of half an angle given in degrees: one axis of an Euler rotation.
struct HalfTurn {
  float c;
  float s;
};
inline HalfTurn HalfTurnOf(float degrees) {
  const float half = glm::radians(degrees) * 0.5f;
  return {std::cos(half), std::sin(half)};
}

// Rotation by Euler angles in degrees, applied z first, then x, then y.
Quaternion Euler(float x, float y, float z);
Quaternion Euler(const Vector3& degrees);
// The same from each axis' half turn, for callers that keep the turns of axes that do not
// change. The products of qy * qx * qz without their zero terms, in GLM's order, so the result
// is GLM's to the bit (but for the sign of a zero).
inline Quaternion Euler(const HalfTurn& x, const HalfTurn& y, const HalfTurn& z) {
  const float w = y.c * x.c;
  const float i = y.c * x.s;
  const float j = y.s * x.c;
  const float k = -(y.s * x.s);
  return {w * z.c - k * z.s, i * z.c + j * z.s, j * z.c - i * z.s, w * z.s + k * z.c};
}
// Euler angles in degrees, each in [0, 360), that Euler() turns back into the rotation.
Vector3 EulerAngles(const Quaternion& q);
// Rotation whose forward (+z) axis looks along `forward` with `up` as close to +y as possible.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vectors::up);
// Angle between two rotations in degrees.
float Angle(const Quaternion& a, const Quaternion& b);

// Transform composition of translation, rotation and scale.
Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);

float MoveTowards(float current, float target, float maxDelta);
float DeltaAngle(float from, float to);
float Repeat(float t, float length);
bool Approximately(float a, float b);

}  // namespace engine
