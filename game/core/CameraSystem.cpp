// Camera look-ups by tag and the world-to-user-interface conversion.
#include "game/core/CameraSystem.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Objects.hpp"

namespace OrvelGames::Systems::Cameras {

engine::Camera* CameraSystem::Lookup(engine::Ref<engine::Camera>& kept, std::string_view tag) {
  if (!kept) {
    if (engine::GameObject* tagged = engine::FindWithTag(tag)) {
      kept = tagged->GetComponent<engine::Camera>();
    }
  }
  return kept.Get();
}

engine::Camera* CameraSystem::MainCamera() { return Lookup(mainCamera, "MAINCamera"); }

engine::Camera* CameraSystem::UICamera() { return Lookup(uiCamera, "UICamera"); }

engine::Vector3 CameraSystem::FromMainWorldPointToUIWorldPoint(const engine::Vector3& position) {
  engine::Camera* main = MainCamera();
  engine::Camera* ui = UICamera();
  if (main == nullptr || ui == nullptr) {
    return position;
  }
  return ui->ScreenToWorldPoint(main->WorldToScreenPoint(position));
}

}  // namespace OrvelGames::Systems::Cameras
