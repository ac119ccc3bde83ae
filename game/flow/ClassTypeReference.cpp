// The table of resolvable classes.
#include "game/flow/ClassTypeReference.hpp"

#include <map>

#include "engine/core/Log.hpp"

namespace OrvelGames::Systems {
namespace {

// Keeps one process-wide map from qualified class names to types, filled by registration and read
// when a reference resolves its name. The map is built on the first call, so a registration that
// runs during static initialisation finds it ready.
std::map<std::string, std::type_index, std::less<>>& Table() {
  static std::map<std::string, std::type_index, std::less<>> table;
  return table;
}

}  // namespace

void ClassTypeReference::Register(const std::string& qualifiedName, std::type_index type) {
  // A name registered twice keeps the type given last.
  Table().insert_or_assign(qualifiedName, type);
}

std::optional<std::type_index> ClassTypeReference::Find(std::string_view qualifiedName) {
  const auto found = Table().find(qualifiedName);
  if (found == Table().end()) return std::nullopt;
  return found->second;
}

void ClassTypeReference::SetName(std::string qualifiedName) {
  name = std::move(qualifiedName);
  // Resolved once, here: registering the class later leaves this reference empty until SetName
  // runs again.
  type = Find(name);
  if (!type) engine::Log::Warning("'{}' was referenced but class type was not found.", name);
}

}  // namespace OrvelGames::Systems
