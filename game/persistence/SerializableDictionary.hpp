// Dictionaries that a field serializer able to store only flat arrays can keep: the live
// dictionary is flattened into a key array and a value array just before serialization and
// rebuilt from them just after deserialization. Values that are collections themselves are
// stored wrapped, one Storage object each:
//   SerializableDictionary<std::string, int>                                 values as they are
//   SerializableDictionary<int, std::vector<int>, Storage<std::vector<int>>> values wrapped
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace OrvelGames::Utilities {

template <class TValue>
struct Storage {
  TValue data{};
};

template <class TKey, class TValue, class TValueStorage>
class SerializableDictionaryBase {
 public:
  using Map = std::unordered_map<TKey, TValue>;

  // The serialized form: pair i is (m_keys[i], m_values[i]). Present only between the two
  // serialization steps.
  std::optional<std::vector<TKey>> m_keys;
  std::optional<std::vector<TValueStorage>> m_values;

  SerializableDictionaryBase() = default;
  explicit SerializableDictionaryBase(const Map& dict) : m_dict(dict) {}
  virtual ~SerializableDictionaryBase() = default;

  // Clears, then sets every pair of dict.
  void CopyFrom(const Map& dict) {
    m_dict.clear();
    for (const auto& [key, value] : dict) {
      m_dict[key] = value;
    }
  }

  TValue& operator[](const TKey& key) { return m_dict[key]; }
  // Throws std::out_of_range for an absent key.
  const TValue& operator[](const TKey& key) const { return m_dict.at(key); }
  std::vector<TKey> Keys() const {
    std::vector<TKey> keys;
    for (const auto& entry : m_dict) {
      keys.push_back(entry.first);
    }
    return keys;
  }
  std::vector<TValue> Values() const {
    std::vector<TValue> values;
    for (const auto& entry : m_dict) {
      values.push_back(entry.second);
    }
    return values;
  }
  std::size_t Count() const { return m_dict.size(); }
  bool IsReadOnly() const { return false; }
  // Throws std::invalid_argument when the key is present.
  void Add(const TKey& key, const TValue& value) {
    if (!m_dict.emplace(key, value).second) {
      throw std::invalid_argument("An item with the same key is already in the dictionary");
    }
  }
  bool ContainsKey(const TKey& key) const { return m_dict.contains(key); }
  bool Remove(const TKey& key) { return m_dict.erase(key) > 0; }
  bool TryGetValue(const TKey& key, TValue& value) const {
    const auto found = m_dict.find(key);
    if (found == m_dict.end()) {
      return false;
    }
    value = found->second;
    return true;
  }
  void Clear() { m_dict.clear(); }
  bool Contains(const std::pair<const TKey, TValue>& pair) const {
    const auto found = m_dict.find(pair.first);
    return found != m_dict.end() && found->second == pair.second;
  }
  // Writes the pairs into array from arrayIndex on; throws std::out_of_range when they do
  // not fit.
  void CopyTo(std::vector<std::pair<TKey, TValue>>& array, std::size_t arrayIndex) const {
    if (arrayIndex > array.size() || array.size() - arrayIndex < m_dict.size()) {
      throw std::out_of_range("The pairs do not fit into the array");
    }
    for (const auto& [key, value] : m_dict) {
      array[arrayIndex++] = {key, value};
    }
  }
  auto begin() { return m_dict.begin(); }
  auto end() { return m_dict.end(); }
  auto begin() const { return m_dict.begin(); }
  auto end() const { return m_dict.end(); }

  void OnBeforeSerialize() {
    m_keys.emplace();
    m_values.emplace(m_dict.size());
    m_keys->reserve(m_dict.size());
    std::size_t i = 0;
    for (const auto& [key, value] : m_dict) {
      m_keys->push_back(key);
      SetValue(*m_values, i++, value);
    }
  }

  // Arrays that are missing or of different lengths leave the dictionary as it is (and the
  // arrays in place). A repeated key keeps its last value.
  void OnAfterDeserialize() {
    if (!m_keys || !m_values || m_keys->size() != m_values->size()) {
      return;
    }
    m_dict.clear();
    for (std::size_t i = 0; i < m_keys->size(); ++i) {
      m_dict[(*m_keys)[i]] = GetValue(*m_values, i);
    }
    m_keys.reset();
    m_values.reset();
  }

 protected:
  virtual TValue GetValue(const std::vector<TValueStorage>& storage, std::size_t i) const = 0;
  virtual void SetValue(std::vector<TValueStorage>& storage, std::size_t i,
                        const TValue& value) const = 0;

 private:
  Map m_dict;
};

template <class TKey, class TValue, class TValueStorage = TValue>
class SerializableDictionary : public SerializableDictionaryBase<TKey, TValue, TValueStorage> {
  static_assert(std::is_same_v<TValueStorage, TValue> ||
                    std::is_same_v<TValueStorage, Storage<TValue>>,
                "values are stored as they are or wrapped in Storage<TValue>");

 public:
  using SerializableDictionaryBase<TKey, TValue, TValueStorage>::SerializableDictionaryBase;

 protected:
  TValue GetValue(const std::vector<TValueStorage>& storage, std::size_t i) const override {
    if constexpr (std::is_same_v<TValueStorage, TValue>) {
      return storage[i];
    } else {
      return storage[i].data;
    }
  }
  void SetValue(std::vector<TValueStorage>& storage, std::size_t i,
                const TValue& value) const override {
    if constexpr (std::is_same_v<TValueStorage, TValue>) {
      storage[i] = value;
    } else {
      storage[i] = TValueStorage{value};
    }
  }
};

}  // namespace OrvelGames::Utilities
