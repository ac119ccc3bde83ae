// The saved-data dictionary: string keys to typed values, kept in key order so that
// encoding the same dictionary always gives the same bytes.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "engine/serial/Value.hpp"

namespace engine::serial {

class Dictionary {
 public:
  using Entries = std::map<std::string, Value, std::less<>>;

  void Set(std::string key, Value value) { entries_[std::move(key)] = std::move(value); }
  template <Encodable T>
  void Set(std::string key, const T& value) {
    Set(std::move(key), Value::From(value));
  }

  // Stores `value` under `key`, in the room of the value already there where its codec can
  // (AssignableInPlace), so storing a value of the same shape again allocates nothing. False,
  // and nothing stored, when the value encodes as null.
  template <Encodable T>
  bool Assign(std::string_view key, const T& value);

  const Value* Find(std::string_view key) const;
  bool Contains(std::string_view key) const { return Find(key) != nullptr; }

  // The stored value as T, or defaultValue when the key is absent. Throws InvalidCast,
  // naming the key, when the stored value is of another type.
  template <Encodable T>
  T Get(std::string_view key, T defaultValue) const;

  bool Erase(std::string_view key);
  void Clear() { entries_.clear(); }
  std::size_t Size() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }

  Entries::const_iterator begin() const { return entries_.begin(); }
  Entries::const_iterator end() const { return entries_.end(); }

  bool operator==(const Dictionary& other) const = default;

 private:
  Entries entries_;
};

template <Encodable T>
bool Dictionary::Assign(std::string_view key, const T& value) {
  const auto entry = entries_.find(key);
  if constexpr (AssignableInPlace<T>) {
    if (entry != entries_.end()) {
      ValueCodec<T>::Assign(entry->second, value);
      return true;
    }
  }
  Value made = Value::From(value);
  if (made.IsNull()) return false;
  if (entry != entries_.end()) {
    entry->second = std::move(made);
  } else {
    entries_.emplace(std::string(key), std::move(made));
  }
  return true;
}

template <Encodable T>
T Dictionary::Get(std::string_view key, T defaultValue) const {
  const Value* value = Find(key);
  if (value == nullptr) {
    return defaultValue;
  }
  try {
    return value->Get<T>();
  } catch (const InvalidCast& error) {
    throw InvalidCast("\"" + std::string(key) + "\": " + error.what());
  }
}

}  // namespace engine::serial
