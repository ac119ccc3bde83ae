// Camera look-ups by tag and the world-to-user-interface conversion.
#include "game/core/CameraSystem.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Objects.hpp"
#include "engine/tween/Tweens.hpp"

namespace OrvelGames::Systems::Cameras {

// Finds cameras by tag, keeps them between calls, and builds the point conversion and the shake on
// them. Lookup searches only while the kept reference is empty, so a live camera stays in use even
// if another object takes over the tag, and a failed search is tried again on the next call.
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

void CameraSystem::Shake(engine::Camera* camera, float duration, float strength, int vibrato, int randomness,
                         bool fadeOut) {
  if (camera == nullptr) camera = MainCamera();
  if (camera == nullptr) return;
  engine::Transform& t = camera->transform();
  // Killed before the pose is read, as a tween still running could move the camera on after its
  // pose was saved.
  engine::Tweens::Kill(t, true);
  const engine::Vector3 position = t.position();
  const engine::Quaternion rotation = t.rotation();
  // The callback runs later, when the camera may be gone, so it holds a Ref and tests it. It sets
  // the pose from the start of the shake, which also undoes any other movement made meanwhile.
  engine::Ref<engine::Transform> target = t;
  engine::Tweens::ShakePosition(t, engine::ShakeDef{.duration = duration,
                                                     .strength = engine::Vector3(strength),
                                                     .vibrato = vibrato,
                                                     .randomness = static_cast<float>(randomness),
                                                     .fadeOut = fadeOut})
      .OnComplete([target, position, rotation] {
        if (engine::Transform* shaken = target.Get()) shaken->SetPositionAndRotation(position, rotation);
      });
}

}  // namespace OrvelGames::Systems::Cameras
