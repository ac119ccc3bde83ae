// PopUpSystem: finds, creates, shows and hides pop-ups by type. Pop-ups are made from their
// templates under the safe area of the pop-up host (StaticMainCanvas) and drawn above what
// is there.
#pragma once

#include "engine/core/Log.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/Prefab.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/core/BaseSystem.hpp"
#include "game/core/Orvel.hpp"
#include "game/ui/BasePopUp.hpp"
#include "game/ui/StaticMainCanvas.hpp"
#include "game/ui/WindowSystem.hpp"

#include <algorithm>
#include <optional>
#include <vector>

namespace OrvelGames::Systems::PopUps {

class PopUpSystem : public BaseSystem<PopUpSystem> {
 public:
  std::vector<Windows::WindowPrefab>& popupPrefabs() { return _popupPrefabs; }

  // The registered windows that are pop-ups, in registration order.
  std::vector<Windows::IWindow*> popUps() const {
    std::vector<Windows::IWindow*> found;
    for (Windows::IWindow* window : Orvel::GetSystem<Windows::WindowSystem>()->Windows()) {
      if (dynamic_cast<IPopUp*>(window) != nullptr) found.push_back(window);
    }
    return found;
  }

  template <class T>
  T* Get() const {
    const auto all = popUps();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
      if (auto* popUp = dynamic_cast<T*>(*it)) return popUp;
    }
    return nullptr;
  }

  // A new pop-up under the host's safe area. It is registered at once, so that a second
  // request in the same frame finds it instead of stacking a second pop-up.
  template <class T>
  T* Create(const engine::Prefab* prefab = nullptr) {
    if (prefab == nullptr) prefab = Windows::FindPrefab<T>(_popupPrefabs);
    if (prefab == nullptr) {
      engine::Log::Error("Popup prefab can not be found on popupPrefabs List. Please add prefab to list on PopupService!");
      return nullptr;
    }
    auto* host = Orvel::GetSystem<Windows::WindowSystem>()->ForceGet<UI::StaticMainCanvas>();
    engine::RectTransform* parent = host != nullptr ? host->SafeAreaRectTransform() : nullptr;
    engine::GameObject* object = engine::Instantiate(*prefab, parent != nullptr ? &parent->transform() : nullptr, false);
    T* popUp = object->GetComponent<T>();
    if (popUp == nullptr) {
      engine::Log::Error("Pop-up template '{}' has no {}", prefab->name, Utilities::FullTypeName<T>());
      engine::Destroy(object);
      return nullptr;
    }
    object->transform().SetAsLastSibling();
    Orvel::GetSystem<Windows::WindowSystem>()->Add(popUp);
    return popUp;
  }

  template <class T>
  T* ForceGet(const engine::Prefab* prefab = nullptr) {
    if (T* popUp = Get<T>()) return popUp;
    return Create<T>(prefab);
  }

  template <class T>
  void Show(std::optional<float> delay = std::nullopt, std::optional<float> duration = std::nullopt) {
    if (T* popUp = ForceGet<T>()) popUp->Appear(delay, duration);
  }

  template <class T>
  void Hide(std::optional<float> delay = std::nullopt, std::optional<float> duration = std::nullopt) {
    if (T* popUp = Get<T>()) popUp->Disappear(delay, duration, false);
  }

  template <class T>
  bool IsVisible() const {
    const T* popUp = Get<T>();
    return popUp != nullptr && popUp->IsVisible();
  }

  void HideAll(std::optional<float> delay = std::nullopt, std::optional<float> duration = std::nullopt) {
    for (Windows::IWindow* popUp : popUps()) popUp->Disappear(delay, duration, false);
  }

 private:
  std::vector<Windows::WindowPrefab> _popupPrefabs;
};

}  // namespace OrvelGames::Systems::PopUps
