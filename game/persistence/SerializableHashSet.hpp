// A hash set that a field serializer able to store only flat arrays can keep: flattened into
// a key array just before serialization, rebuilt from it just after deserialization.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <unordered_set>
#include <vector>

namespace OrvelGames::Utilities {

template <class T>
class SerializableHashSet {
 public:
  using Set = std::unordered_set<T>;

  // The serialized form, present only between the two serialization steps.
  std::optional<std::vector<T>> m_keys;

  SerializableHashSet() = default;
  explicit SerializableHashSet(const Set& set) : m_hashSet(set) {}

  // Clears, then adds every element of set.
  void CopyFrom(const Set& set) {
    m_hashSet.clear();
    m_hashSet.insert(set.begin(), set.end());
  }

  bool Add(const T& item) { return m_hashSet.insert(item).second; }
  bool Remove(const T& item) { return m_hashSet.erase(item) > 0; }
  bool Contains(const T& item) const { return m_hashSet.contains(item); }
  void Clear() { m_hashSet.clear(); }
  std::size_t Count() const { return m_hashSet.size(); }
  bool IsReadOnly() const { return false; }
  // Writes the elements into array from arrayIndex on; throws std::out_of_range when they do
  // not fit.
  void CopyTo(std::vector<T>& array, std::size_t arrayIndex) const {
    if (arrayIndex > array.size() || array.size() - arrayIndex < m_hashSet.size()) {
      throw std::out_of_range("The elements do not fit into the array");
    }
    std::copy(m_hashSet.begin(), m_hashSet.end(), array.begin() + arrayIndex);
  }

  // Set algebra with any range of elements.
  template <class Range>
  void ExceptWith(const Range& other) {
    for (const T& item : other) {
      m_hashSet.erase(item);
    }
  }
  template <class Range>
  void IntersectWith(const Range& other) {
    const Set keep = Of(other);
    std::erase_if(m_hashSet, [&](const T& item) { return !keep.contains(item); });
  }
  template <class Range>
  void UnionWith(const Range& other) {
    m_hashSet.insert(std::begin(other), std::end(other));
  }
  template <class Range>
  void SymmetricExceptWith(const Range& other) {
    for (const T& item : Of(other)) {
      if (!m_hashSet.erase(item)) {
        m_hashSet.insert(item);
      }
    }
  }
  template <class Range>
  bool IsSubsetOf(const Range& other) const {
    return Within(m_hashSet, Of(other));
  }
  template <class Range>
  bool IsSupersetOf(const Range& other) const {
    return Within(Of(other), m_hashSet);
  }
  template <class Range>
  bool IsProperSubsetOf(const Range& other) const {
    const Set set = Of(other);
    return set.size() > m_hashSet.size() && Within(m_hashSet, set);
  }
  template <class Range>
  bool IsProperSupersetOf(const Range& other) const {
    const Set set = Of(other);
    return m_hashSet.size() > set.size() && Within(set, m_hashSet);
  }
  template <class Range>
  bool Overlaps(const Range& other) const {
    return std::any_of(std::begin(other), std::end(other),
                       [&](const T& item) { return m_hashSet.contains(item); });
  }
  template <class Range>
  bool SetEquals(const Range& other) const {
    return Of(other) == m_hashSet;
  }

  auto begin() const { return m_hashSet.begin(); }
  auto end() const { return m_hashSet.end(); }

  void OnBeforeSerialize() { m_keys.emplace(m_hashSet.begin(), m_hashSet.end()); }
  // Duplicates in the array collapse.
  void OnAfterDeserialize() {
    if (!m_keys) {
      return;
    }
    m_hashSet.clear();
    m_hashSet.insert(m_keys->begin(), m_keys->end());
    m_keys.reset();
  }

 private:
  template <class Range>
  static Set Of(const Range& range) {
    return Set(std::begin(range), std::end(range));
  }
  static bool Within(const Set& inner, const Set& outer) {
    return std::all_of(inner.begin(), inner.end(),
                       [&](const T& item) { return outer.contains(item); });
  }

  Set m_hashSet;
};

}  // namespace OrvelGames::Utilities
