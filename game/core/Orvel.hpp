// Orvel: the registry of systems. Every system registers under its own class when it starts;
// GetSystem<T>() returns it, finding it in the loaded scenes or creating it on demand.
#pragma once

#include <cstdint>
#include <string>
#include <typeindex>

#include "engine/core/GameObject.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/Ref.hpp"
#include "game/core/SingletonComponent.hpp"
#include "game/util/ExtentionHelpers.hpp"
#include "game/util/TypeName.hpp"

namespace OrvelGames::Systems {

class Orvel : public Utilities::SingletonComponent<Orvel> {
 public:
  // Registers service under T. Throws std::invalid_argument when a live system is already
  // registered under T.
  template <class T>
  static void AddSystem(T* service) {
    Register(typeid(T), service, Utilities::FullTypeName<T>());
  }

  // The system registered under T. Otherwise the first active T in the loaded scenes, or a
  // new T on a new object named after the bare class name, is initialised (which registers
  // it) and returned. Null when the component does not register under T.
  template <class T>
  static T* GetSystem() {
    if (T* registered = FindRegisteredSystem<T>()) {
      return registered;
    }
    T* system = engine::FindObjectOfType<T>();
    if (system == nullptr) {
      engine::GameObject* object = engine::GameObject::Create();
      system = object->AddComponent<T>();
      object->SetName(
          Utility::Extentions::ExtentionHelpers::GetLastType(Utilities::FullTypeName<T>()));
    }
    system->Init();
    return FindRegisteredSystem<T>();
  }

  // Removes the entry of T when it holds `service`: no system takes away another's entry.
  template <class T>
  static void RemoveService(T* service) {
    if (FindRegisteredSystem<T>() == service) {
      Unregister(typeid(T));
    }
  }

  // The live system registered under T, or null. Creates nothing.
  template <class T>
  static T* FindRegisteredSystem() {
    // Looked up in the map only after the registry changed: systems are asked every frame.
    static std::uint64_t seen = 0;
    static engine::Ref<engine::Component> entry;
    if (seen != version) {
      entry = Registered(typeid(T));
      seen = version;
    }
    return static_cast<T*>(entry.Get());
  }

 private:
  // Entries hold Refs: an entry whose system was destroyed without unregistering (during
  // shut-down) reads as absent and is replaced by the next registration.
  static void Register(std::type_index key, engine::Component* system, const std::string& name);
  static void Unregister(std::type_index key);
  static engine::Component* Registered(std::type_index key);
  // Grows with every change of the map (never 0).
  static inline std::uint64_t version = 1;
};

}  // namespace OrvelGames::Systems
