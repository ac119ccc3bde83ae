// TutorialSystem: the hand templates; fetches a hand of a kind (spawning one from the pool
// under the pop-up host's safe area) or hides it. FakeFail fails the game on the F key in a
// development run; CpiFingerFollower removes itself and its parent.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Prefab.hpp"
#include "engine/pool/ObjectPool.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/core/BaseSystem.hpp"
#include "game/core/Orvel.hpp"
#include "game/ui/BaseHandTutorial.hpp"
#include "game/ui/StaticMainCanvas.hpp"
#include "game/ui/WindowSystem.hpp"

#include <algorithm>
#include <optional>
#include <vector>

namespace OrvelGames::Systems::Tutorial {

class TutorialSystem : public BaseSystem<TutorialSystem> {
 public:
  std::vector<Windows::WindowPrefab>& HandTutorialPrefabs() { return handTutorialPrefabs; }

  std::vector<Windows::IWindow*> handTutorials() const {
    std::vector<Windows::IWindow*> found;
    for (Windows::IWindow* window : Orvel::GetSystem<Windows::WindowSystem>()->Windows()) {
      if (dynamic_cast<IHandTutorial*>(window) != nullptr) found.push_back(window);
    }
    return found;
  }

  engine::RectTransform* safeAreaRectTransform() const {
    auto* host = Orvel::GetSystem<Windows::WindowSystem>()->ForceGet<UI::StaticMainCanvas>();
    return host != nullptr ? host->SafeAreaRectTransform() : nullptr;
  }

  // The last registered hand of class T while it is visible; otherwise a new one from the
  // pool, drawn above its siblings.
  template <class T>
  T* ForceGet(const engine::Prefab* prefab = nullptr) {
    T* found = nullptr;
    const auto& windows = Orvel::GetSystem<Windows::WindowSystem>()->Windows();
    for (auto it = windows.rbegin(); it != windows.rend() && found == nullptr; ++it) {
      if (dynamic_cast<IHandTutorial*>(*it) != nullptr) found = dynamic_cast<T*>(*it);
    }
    if (found != nullptr && found->IsVisible()) return found;
    if (prefab == nullptr) prefab = Windows::FindPrefab<T>(handTutorialPrefabs);
    if (prefab == nullptr) {
      engine::Log::Error(
          "Hand tutorial prefab can not be found on handTutorialPrefabs List. Please add prefab to list on "
          "TutorialService!");
      return found;
    }
    engine::RectTransform* parent = safeAreaRectTransform();
    engine::GameObject* object =
        engine::ObjectPool::Instance().Spawn(*prefab, parent != nullptr ? &parent->transform() : nullptr, false);
    object->transform().SetAsLastSibling();
    T* hand = object->GetComponent<T>();
    if (hand != nullptr) Orvel::GetSystem<Windows::WindowSystem>()->Add(hand);
    return hand;
  }

  template <class T>
  void Hide(std::optional<float> delay = std::nullopt, std::optional<float> duration = std::nullopt) {
    if (T* hand = ForceGet<T>()) hand->Disappear(delay, duration, false);
  }

 private:
  std::vector<Windows::WindowPrefab> handTutorialPrefabs;
};

namespace Cpi {

class FakeFail : public engine::Component {
 public:
  void Awake() override;
  void Update() override;
};

}  // namespace Cpi

class CpiFingerFollower : public engine::Component {
 public:
  void Awake() override;
};

}  // namespace OrvelGames::Systems::Tutorial
