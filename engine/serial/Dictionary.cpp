// Look-up and removal by key without building a std::string.
#include "engine/serial/Dictionary.hpp"

namespace engine::serial {

const Value* Dictionary::Find(std::string_view key) const {
  const auto it = entries_.find(key);
  return it == entries_.end() ? nullptr : &it->second;
}

bool Dictionary::Erase(std::string_view key) {
  const auto it = entries_.find(key);
  if (it == entries_.end()) {
    return false;
  }
  entries_.erase(it);
  return true;
}

}  // namespace engine::serial
