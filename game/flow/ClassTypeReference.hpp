// ClassTypeReference: a class stored by its qualified name ("OrvelGames.Systems.Levels.
// LevelController.DefaultLevelController") and resolved to the class. Classes become
// resolvable by registering; a name no class has resolves to nothing, with a warning.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

#include "game/util/TypeName.hpp"

namespace OrvelGames::Systems {

class ClassTypeReference {
 public:
  ClassTypeReference() = default;
  explicit ClassTypeReference(std::string qualifiedName) { SetName(std::move(qualifiedName)); }

  const std::string& Name() const { return name; }
  // Stores the name and resolves it; logs "'<name>' was referenced but class type was not
  // found." when no registered class has it.
  void SetName(std::string qualifiedName);
  const std::optional<std::type_index>& Type() const { return type; }

  template <class T>
  static ClassTypeReference Of() {
    Register<T>();
    return ClassTypeReference(Utilities::FullTypeName<T>());
  }
  template <class T>
  static void Register() {
    Register(Utilities::FullTypeName<T>(), typeid(T));
  }
  static void Register(const std::string& qualifiedName, std::type_index type);
  static std::optional<std::type_index> Find(std::string_view qualifiedName);

 private:
  std::string name;
  std::optional<std::type_index> type;
};

}  // namespace OrvelGames::Systems
