// CameraSystem: the world camera (tagged "MAINCamera") and the user-interface camera (tagged
// "UICamera"), found on first use and looked up again whenever the kept one is gone, and the
// conversion of a world point into the user interface's world, and camera shakes.
#pragma once

#include <string_view>

#include "engine/core/Ref.hpp"
#include "engine/math/Math.hpp"
#include "engine/render/Camera.hpp"
#include "game/core/BaseSystem.hpp"

namespace OrvelGames::Systems::Cameras {

class CameraSystem : public BaseSystem<CameraSystem> {
 public:
  // Null while no active object carries the tag.
  engine::Camera* MainCamera();
  engine::Camera* UICamera();

  // The point seen through the main camera, placed where the user-interface camera shows
  // the same screen point at the same depth. Unchanged while either camera is missing.
  engine::Vector3 FromMainWorldPointToUIWorldPoint(const engine::Vector3& position);

  // Shakes the camera (the main one when none is given) and puts its pose back afterwards.
  void Shake(engine::Camera* camera, float duration, float strength, int vibrato, int randomness, bool fadeOut);

 private:
  static engine::Camera* Lookup(engine::Ref<engine::Camera>& kept, std::string_view tag);

  engine::Ref<engine::Camera> uiCamera;
  engine::Ref<engine::Camera> mainCamera;
};

}  // namespace OrvelGames::Systems::Cameras
