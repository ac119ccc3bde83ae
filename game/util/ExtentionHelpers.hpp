// Small stateless helpers: the money-style abbreviation of large numbers, and operations
// on numbers, colours, type names, rotations, vectors, transforms and lists.
#pragma once

#include "engine/core/Transform.hpp"
#include "engine/math/Bounds.hpp"
#include "engine/pool/ObjectPool.hpp"
#include "game/util/TransformData.hpp"

#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace OrvelGames::Utility::Extentions {

namespace detail {

// "aa" ... "zz" back to back, the storage of the two-letter abbreviations.
inline constexpr std::array<char, 26 * 26 * 2> kLetterPairs = [] {
  std::array<char, 26 * 26 * 2> letters{};
  for (int i = 0; i < 26 * 26; ++i) {
    letters[2 * i] = static_cast<char>('a' + i / 26);
    letters[2 * i + 1] = static_cast<char>('a' + i % 26);
  }
  return letters;
}();

}  // namespace detail

template <class T>
concept Cloneable = requires(const T& item) {
  { item.Clone() } -> std::convertible_to<T>;
};

class ExtentionHelpers {
 public:
  // Suffixes for powers of 1000, from 1000^1: k, m, b, t, q, then "aa" ... "zz".
  static constexpr std::array<std::string_view, 681> CURRENCY_ABBREVATIONS = [] {
    std::array<std::string_view, 681> names{"k", "m", "b", "t", "q"};
    for (std::size_t i = 0; i < 26 * 26; ++i) {
      names[5 + i] = std::string_view(&detail::kLetterPairs[2 * i], 2);
    }
    return names;
  }();

  // Below 1000: the number with grouped thousands and no decimals ("999", "-1,500").
  // From 1000 on: the first four characters of the two-decimal mantissa, then the
  // suffix ("1.50k", "12.3k", "123k", "1000k" for 999 999).
  static std::string AbbrivateNum(double num);

  // start + (end - start) * value, with value clamped to [0, 1] first.
  static double Lerp(float value, double start, double end);

  // Colours are (r, g, b, a).
  static glm::vec4 SetAlpha(glm::vec4 color, float alphaValue);

  // The text after the last ".", or the whole text when it has none.
  static std::string GetLastType(std::string_view fullTypeName);

  // Limits each axis of a rotation to [boundsMin, boundsMax] degrees, axis by axis, as
  // angle = 2 atan(q.c / q.w). The result has w = 1 and is not normalised.
  static glm::quat ClampRotation(glm::quat quaternion, glm::vec3 boundsMin, glm::vec3 boundsMax);

  static glm::vec3 GetVector3AsXY(glm::vec2 vector) { return {vector.x, vector.y, 0.0f}; }
  static glm::vec3 GetVector3AsXZ(glm::vec2 vector) { return {vector.x, 0.0f, vector.y}; }
  static float GetMin(glm::vec2 vector) { return vector.x < vector.y ? vector.x : vector.y; }
  static float GetMax(glm::vec2 vector) { return vector.x < vector.y ? vector.y : vector.x; }
  // Whether value lies between the two components, both ends included, in either order.
  static bool IsInBetween(glm::vec2 vector, float value) {
    return GetMin(vector) <= value && value <= GetMax(vector);
  }
  static glm::vec2 GetVector2AsXY(glm::vec3 vector) { return {vector.x, vector.y}; }
  static glm::vec2 GetVector2AsXZ(glm::vec3 vector) { return {vector.x, vector.z}; }
  static glm::vec3 ZeroX(glm::vec3 vector) { return {0.0f, vector.y, vector.z}; }
  static glm::vec3 ZeroY(glm::vec3 vector) { return {vector.x, 0.0f, vector.z}; }
  static glm::vec3 ZeroZ(glm::vec3 vector) { return {vector.x, vector.y, 0.0f}; }

  // Pose snapshots. Plain variants read the world pose, "Local" ones the local pose; scale
  // is the local scale, or the world-accumulated one for "LossyScale"; directions are
  // always the world forward (and up and right) vectors.
  using TransformData = Utility::HelperClasses::TransformData;
  using TransformDataWithDirection = Utility::HelperClasses::TransformDataWithDirection;
  using TransformDataWithDirections = Utility::HelperClasses::TransformDataWithDirections;
  static TransformData GetTransformData(const engine::Transform& transform);
  static TransformData GetLocalTransformData(const engine::Transform& transform);
  static TransformData GetTransformDataWithLossyScale(const engine::Transform& transform);
  static TransformDataWithDirection GetTransformDataWithDirection(
      const engine::Transform& transform);
  static TransformDataWithDirection GetLocalTransformDataWithDirection(
      const engine::Transform& transform);
  static TransformDataWithDirection GetTransformDataWithDirectionAndLossyScale(
      const engine::Transform& transform);
  static TransformDataWithDirections GetTransformDataWithDirections(
      const engine::Transform& transform);
  static TransformDataWithDirections GetLocalTransformDataWithDirections(
      const engine::Transform& transform);
  static TransformDataWithDirections GetTransformDataWithDirectionsAndLossyScale(
      const engine::Transform& transform);

  // A box that starts with zero size at the transform's world position and grows to hold
  // the world bounds of every renderer on the transform and below it, in hierarchy order.
  // Renderers on inactive objects count only when includeInactive is set.
  static engine::Bounds GetMaxBounds(const engine::Transform& transform, bool includeInactive);

  // A shallow copy: same elements, same order.
  template <class List>
  static List Clone(const List& list) {
    return list;
  }

  // Each element's own Clone(), same order.
  template <class List>
  requires Cloneable<typename List::value_type>
  static List DeepClone(const List& list) {
    List copy;
    for (const auto& item : list) {
      copy.push_back(item.Clone());
    }
    return copy;
  }

  // Returns every element (a pooled object, or a component on one) to the object pool, in
  // order, then empties the list.
  template <class List>
  static void DespawnCachedList(List& list) {
    for (const auto& item : list) {
      if constexpr (std::is_convertible_v<decltype(item), const engine::GameObject*>) {
        engine::ObjectPool::Instance().Despawn(item);
      } else {
        engine::ObjectPool::Instance().Despawn(item == nullptr ? nullptr : &item->gameObject());
      }
    }
    list.clear();
  }

  // The generator the GetRandom overloads use unless given one; seed it for repeatable
  // picks.
  static std::mt19937& RandomGenerator();

  // An element at a uniformly random index. Throws std::out_of_range for an empty list.
  template <class List, class Generator = std::mt19937>
  static typename List::value_type GetRandom(const List& list,
                                             Generator& generator = RandomGenerator()) {
    int index = 0;
    return GetRandom(list, index, generator);
  }

  // The same, also giving the chosen index.
  template <class List, class Generator = std::mt19937>
  static typename List::value_type GetRandom(const List& list, int& index,
                                             Generator& generator = RandomGenerator()) {
    if (list.empty()) {
      throw std::out_of_range("GetRandom: the list is empty");
    }
    index = RandomIndex(list.size(), generator);
    return list[static_cast<std::size_t>(index)];
  }

  // A uniformly random element among those whose index is not in notIncludedIndexes.
  // Throws std::out_of_range when no element is left.
  template <class List, class Generator = std::mt19937>
  static typename List::value_type GetRandom(const List& list,
                                             const std::vector<int>& notIncludedIndexes,
                                             Generator& generator = RandomGenerator()) {
    int index = 0;
    return GetRandom(list, notIncludedIndexes, index, generator);
  }

  // The same; index is the position of the pick among the remaining candidates, not its
  // index in the list.
  template <class List, class Generator = std::mt19937>
  static typename List::value_type GetRandom(const List& list,
                                             const std::vector<int>& notIncludedIndexes, int& index,
                                             Generator& generator = RandomGenerator()) {
    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (std::find(notIncludedIndexes.begin(), notIncludedIndexes.end(), static_cast<int>(i)) ==
          notIncludedIndexes.end()) {
        candidates.push_back(i);
      }
    }
    if (candidates.empty()) {
      throw std::out_of_range("GetRandom: every index of the list is excluded");
    }
    index = RandomIndex(candidates.size(), generator);
    return list[candidates[static_cast<std::size_t>(index)]];
  }

 private:
  template <class Generator>
  static int RandomIndex(std::size_t count, Generator& generator) {
    return std::uniform_int_distribution<int>(0, static_cast<int>(count) - 1)(generator);
  }
};

}  // namespace OrvelGames::Utility::Extentions
