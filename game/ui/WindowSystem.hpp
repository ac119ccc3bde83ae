// WindowSystem: the registry of live windows. It finds a window by type, creates a missing
// one from its template, and shows, hides and tests windows by type.
#pragma once

#include <algorithm>
#include <typeindex>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/Prefab.hpp"
#include "game/core/BaseSystem.hpp"
#include "game/ui/BaseWindow.hpp"
#include "game/ui/IWindow.hpp"

namespace OrvelGames::Systems::Windows {

// A window template with the class of the window at its root.
struct WindowPrefab {
  const engine::Prefab* prefab = nullptr;
  std::type_index type = typeid(void);

  template <class T>
  static WindowPrefab Of(const engine::Prefab& prefab) {
    return {&prefab, typeid(T)};
  }
};

// The first template in the list whose window is of class T, or null.
template <class T>
const engine::Prefab* FindPrefab(const std::vector<WindowPrefab>& prefabs) {
  const auto found =
      std::find_if(prefabs.begin(), prefabs.end(), [](const WindowPrefab& entry) { return entry.type == typeid(T); });
  return found != prefabs.end() ? found->prefab : nullptr;
}

class WindowSystem : public BaseSystem<WindowSystem> {
 public:
  static constexpr int PLANE_DISTANCE = 100;

  std::vector<WindowPrefab>& WindowPrefabs() { return windowPrefabs; }
  const std::vector<IWindow*>& Windows() const { return windows; }

  // Appends the window unless it is registered already.
  void Add(IWindow* panel);
  void Remove(IWindow* panel);

  // The last registered window of class T, or null.
  template <class T>
  T* Get() const {
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
      if (auto* window = dynamic_cast<T*>(*it)) return window;
    }
    return nullptr;
  }

  // A new window from the template, or from the first entry of WindowPrefabs for T. It is
  // registered at once, so that a second ForceGet in the same frame finds it. Null, with
  // an error, when there is no template.
  template <class T>
  T* Create(const engine::Prefab* prefab = nullptr) {
    if (prefab == nullptr) prefab = FindPrefab<T>(windowPrefabs);
    if (prefab == nullptr) {
      engine::Log::Error("Popup prefab can not be found on popupPrefabs List. Please add prefab to list on PopupService!");
      return nullptr;
    }
    engine::GameObject* object = InstantiateWindow(*prefab);
    T* window = object->GetComponent<T>();
    if (window == nullptr) {
      engine::Log::Error("Window template '{}' has no {}", prefab->name, Utilities::FullTypeName<T>());
      engine::Destroy(object);
      return nullptr;
    }
    Place(*window);
    Add(window);
    return window;
  }

  template <class T>
  T* ForceGet(const engine::Prefab* prefab = nullptr) {
    if (T* window = Get<T>()) return window;
    return Create<T>(prefab);
  }

  template <class T>
  void Show(std::optional<float> delay = std::nullopt, std::optional<float> duration = std::nullopt) {
    if (T* window = Get<T>()) window->Appear(delay, duration);
  }

  template <class T>
  void Hide(std::optional<float> delay = std::nullopt, std::optional<float> duration = std::nullopt) {
    if (T* window = Get<T>()) window->Disappear(delay, duration, false);
  }

  template <class T>
  bool IsVisible() const {
    const T* window = Get<T>();
    return window != nullptr && window->IsVisible();
  }

 private:
  // At the top level of this system's scene, so that a window outlives the game scene
  // that is active when it is made.
  engine::GameObject* InstantiateWindow(const engine::Prefab& prefab);
  // Last among its siblings; a camera-rendered canvas gets the user-interface camera.
  void Place(IWindow& window);

  std::vector<WindowPrefab> windowPrefabs;
  std::vector<IWindow*> windows;
};

}  // namespace OrvelGames::Systems::Windows
