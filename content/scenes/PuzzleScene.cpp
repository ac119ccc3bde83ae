// The puzzle scene's objects, level spawning and camera framing.
#include "content/scenes/PuzzleScene.hpp"

#include "content/templates/BoardGeometry.hpp"

#include "game/board/Constants.hpp"
#include "game/board/GameInputManager.hpp"
#include "game/board/VehicleInputResolver.hpp"
#include "game/core/EventExtensions.hpp"
#include "game/core/events/LevelEvents.hpp"

#include "engine/core/Objects.hpp"
#include "engine/render/Camera.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

namespace content::scenes {
namespace {

constexpr float CAMERA_PITCH = 68.0f;  // degrees below the horizon
constexpr float FIELD_OF_VIEW = 50.0f;  // vertical, degrees
constexpr float FRAME_MARGIN = 1.15f;  // room around the framed area

}  // namespace

void BuildPuzzleScene() {
  engine::GameObject* cameraObject = engine::GameObject::Create("MainCamera");
  cameraObject->SetTag(std::string(OrvelGames::Constants::MAIN_CAMERA_TAG));
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->fieldOfView = FIELD_OF_VIEW;

  engine::GameObject* input = engine::GameObject::Create("GameInputManager");
  input->AddComponent<OrvelGames::Input::GameInputManager>()->vehicleLayerMask =
      geometry::VEHICLE_LAYER_MASK;
  engine::GameObject::Create("VehicleInputResolver")
      ->AddComponent<OrvelGames::Input::VehicleInputResolver>();
}

void FrameCamera(int width, int height, int queueDepth) {
  engine::GameObject* cameraObject = engine::FindWithTag(OrvelGames::Constants::MAIN_CAMERA_TAG);
  if (cameraObject == nullptr) return;
  auto* camera = cameraObject->GetComponent<engine::Camera>();
  // The board is centred on the origin; the queues extend below its bottom row.
  const float left = -static_cast<float>(width) * 0.5f;
  const float bottom = -static_cast<float>(height) * 0.5f - static_cast<float>(queueDepth);
  const float top = static_cast<float>(height) * 0.5f;
  const engine::Vector3 center{0.0f, 0.0f, (bottom + top) * 0.5f};
  const float halfDepth = (top - bottom) * 0.5f;
  const float halfWidth = -left;
  const float tanHalf = std::tan(glm::radians(camera->fieldOfView * 0.5f));
  const float distance =
      FRAME_MARGIN * std::max(halfDepth / tanHalf, halfWidth / (tanHalf * camera->aspect())) + 1.0f;
  const engine::Quaternion rotation = engine::Euler(CAMERA_PITCH, 0.0f, 0.0f);
  cameraObject->transform().SetPositionAndRotation(center - rotation * engine::Vectors::forward * distance,
                                                    rotation);
}

engine::GameObject* SpawnLevel(const engine::Prefab& levelTemplate, const LevelFile& level) {
  engine::GameObject* content = engine::Instantiate(levelTemplate);
  int queueDepth = 0;
  for (const auto& queue : level.queues) {
    queueDepth = std::max(queueDepth, std::accumulate(queue.begin(), queue.end(), 0));
  }
  FrameCamera(level.width, level.height, std::min(queueDepth, LevelFile::MAX_VEHICLE_LENGTH));
  OrvelGames::EventExtensions::Send(
      OrvelGames::Systems::Levels::Events::LevelLoadedEvent::Create(nullptr, nullptr));
  return content;
}

}  // namespace content::scenes
