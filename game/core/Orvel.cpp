// The system map, keyed by the class a system registered under.
#include "game/core/Orvel.hpp"

#include <stdexcept>
#include <unordered_map>

#include "engine/core/Ref.hpp"

namespace OrvelGames::Systems {
namespace {

// Holds one engine::Ref per registered class. The map is a function-local static, built on the
// first call, so a registration made during static initialisation elsewhere still finds it
// constructed. Register and Unregister raise version after changing it, which sends the per-type
// caches of FindRegisteredSystem back here.
std::unordered_map<std::type_index, engine::Ref<engine::Component>>& systems() {
  static std::unordered_map<std::type_index, engine::Ref<engine::Component>> map;
  return map;
}

}  // namespace

void Orvel::Register(std::type_index key, engine::Component* system, const std::string& name) {
  auto [entry, added] = systems().try_emplace(key, system);
  if (added) {
    ++version;
    return;
  }
  // try_emplace leaves an existing entry untouched, so the old Ref can still be tested here.
  if (entry->second) {
    throw std::invalid_argument("A system is already registered under " + name);
  }
  entry->second = system;
  ++version;
}

void Orvel::Unregister(std::type_index key) {
  systems().erase(key);
  ++version;
}

engine::Component* Orvel::Registered(std::type_index key) {
  auto& map = systems();
  const auto entry = map.find(key);
  return entry == map.end() ? nullptr : entry->second.Get();
}

}  // namespace OrvelGames::Systems
