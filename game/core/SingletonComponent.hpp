// SingletonComponent<T>: a component of which one instance exists. The first to wake is the
// instance; a later one reports itself and destroys itself. Instance() finds or creates it.
// Once the instance's shut-down has begun it stays begun for the rest of the run (the
// engine's life): a new instance does not end it.
#pragma once

#include <cstdint>
#include <mutex>

#include "engine/core/Component.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/Ref.hpp"
#include "game/util/ExtentionHelpers.hpp"
#include "game/util/TypeName.hpp"

namespace OrvelGames::Utilities {

template <class T>
class SingletonComponent : public engine::Component {
 public:
  static bool IsInitialized() { return isInitialized; }
  // A destroyed instance counts as none; so does one whose shut-down has begun.
  static bool HasInstance() { return instance && !ShuttingDown(); }

  // The instance, found in the loaded scenes or created on an object that survives scene
  // changes. Null, with a warning, once shut-down has begun.
  static T* Instance() {
    if (ShuttingDown()) {
      engine::Log::Warning("Singleton Instance '{}' already destroyed. Returning null.",
                           FullTypeName<T>());
      return nullptr;
    }
    const std::lock_guard<std::recursive_mutex> lock(lockObject);
    if (!instance) {
      CreateInstance();
    } else if (!isInitialized) {
      isInitialized = true;
      Base(instance.Get())->Initialize();
    }
    return instance.Get();
  }

 protected:
  // The destroy and quit callbacks begin the shut-down. Only the registered instance does:
  // a duplicate that destroys itself on waking leaves the instance running.
  void OnDestroy() override {
    if (instance.Get() != this) {
      return;
    }
    BeginShutDown();
    DeInitialize();
  }
  void OnApplicationQuit() override { BeginShutDown(); }
  virtual void Initialize() {}
  virtual void DeInitialize() {}

 private:
  void Awake() final {
    if (!instance) {
      instance = static_cast<T*>(this);
    } else if (instance.Get() != this) {
      engine::Log::Error("Another instance of '{}' already exists! Destroying self...",
                         FullTypeName<T>());
      engine::DestroyImmediate(this);
      return;
    }
    if (!isInitialized) {
      isInitialized = true;
      Initialize();
    }
  }

  static void CreateInstance() {
    instance = engine::FindObjectOfType<T>();
    if (!instance) {
      engine::GameObject* object = engine::GameObject::Create(
          Utility::Extentions::ExtentionHelpers::GetLastType(FullTypeName<T>()));
      instance = object->AddComponent<T>();
      engine::DontDestroyOnLoad(object);
    }
    // Waking the new component may have initialised it already.
    if (!isInitialized) {
      isInitialized = true;
      Base(instance.Get())->Initialize();
    }
  }

  static void BeginShutDown() {
    isShuttingDown = true;
    shutDownRun = engine::Engine::RunNumber();
    isInitialized = false;
  }
  // A shut-down begun in an earlier run (a previous engine in the same process) is over.
  static bool ShuttingDown() { return isShuttingDown && shutDownRun == engine::Engine::RunNumber(); }

  // The hooks are called through the base, whatever access T gives its overrides.
  static SingletonComponent* Base(T* component) { return component; }

  static inline bool isInitialized = false;
  static inline bool isShuttingDown = false;
  static inline std::uint64_t shutDownRun = 0;  // the engine run in which it began
  static inline std::recursive_mutex lockObject;
  static inline engine::Ref<T> instance;
};

}  // namespace OrvelGames::Utilities
