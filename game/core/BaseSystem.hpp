// BaseSystem<T>: the base of every system, T being the system's own class. It fixes the
// order of a system's life:
//
//   Init (on waking, or from Orvel::GetSystem before that):
//     register under T -> SetDefaults -> defaults into the save data (SaveDefaults)
//     -> stored values into the fields, then PostLoad, when data exists (Load) -> Initialize
//   destroy, only of the registered system, while the Orvel singleton exists and is not
//   shutting down:
//     unregister -> DeInitialize -> PreSave and the fields into the save data (Save)
//   (a duplicate that never started touches nothing on its way out)
//
// Init runs its steps once per component. Priorities are the engine's execution order:
// declare `static constexpr int ExecutionOrder = -998;` in the system class.
#pragma once

#include <exception>

#include "engine/core/Component.hpp"
#include "engine/core/Log.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/ISystem.hpp"
#include "game/core/Orvel.hpp"
#include "game/persistence/ISavable.hpp"
#include "game/util/TypeName.hpp"

namespace OrvelGames::Systems {

class SaveSystem;

namespace detail {
// SaveSystem as a type that depends on T: this header needs only its declaration, the
// definition is there wherever a system class is instantiated (it is included below).
template <class Save, class T>
struct Deferred {
  using type = Save;
};
}  // namespace detail

template <class T>
class BaseSystem : public engine::Component, public ISystem, public ISavable {
 public:
  void Init() {
    if (isInitialized) {
      return;
    }
    isInitialized = true;
    T* self = static_cast<T*>(this);
    Orvel::AddSystem<T>(self);
    SetDefaults();
    Orvel::GetSystem<SaveSystemType>()->template SaveDefaults<T>(self);
    Load();
    Initialize();
  }

  void Load() final { Orvel::GetSystem<SaveSystemType>()->template Load<T>(static_cast<T*>(this)); }
  void Save() final { Orvel::GetSystem<SaveSystemType>()->template Save<T>(static_cast<T*>(this)); }

  void Initialize() override {}
  void DeInitialize() override {}
  void PostLoad() override {}
  void PreSave() override {}
  virtual void SetDefaults() {}

 private:
  using SaveSystemType = typename detail::Deferred<SaveSystem, T>::type;

  // A failing Init (a second system of the same class) is reported here, as the engine
  // does not catch what its callbacks throw.
  void Awake() final {
    try {
      Init();
    } catch (const std::exception& error) {
      engine::Log::Error("{} on '{}': {}", Utilities::FullTypeName<T>(), name(), error.what());
    }
  }

  void OnDestroy() final {
    if (!Utilities::SingletonComponent<Orvel>::HasInstance()) {
      // Shutting down: neither de-initialised nor saved, but no longer on the event bus, so
      // that a later run of the game in the same process never calls into it.
      EventSystem::EventManager::UnregisterAll(static_cast<T*>(this));
      return;
    }
    T* self = static_cast<T*>(this);
    if (Orvel::FindRegisteredSystem<T>() != self) {
      return;
    }
    Orvel::RemoveService<T>(self);
    DeInitialize();
    // Only into a live save system: none is created while objects are being destroyed.
    if (auto* saveSystem = Orvel::FindRegisteredSystem<SaveSystemType>()) {
      saveSystem->template Save<T>(self);
    }
  }

  bool isInitialized = false;
};

}  // namespace OrvelGames::Systems

#include "game/persistence/SaveSystem.hpp"
