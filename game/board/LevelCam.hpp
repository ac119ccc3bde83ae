// LevelCam: frames the board of each level. It does not move the camera: on every level load
// it places four target points near the board's corners, each shifted by the level's margin
// for that corner, and adds them to the target group that its virtual camera looks at; the
// camera rig keeps all of them in view.
//
// The margins are copied from the level asset the LevelLoadedEvent carries; a load that
// carries none keeps the margins set before it (world units; "top" is the far side of the
// board, +z; "right" is +x).
#pragma once

#include "game/core/events/LevelEvents.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Math.hpp"

#include <array>

namespace engine {
class TargetGroup;
class VirtualCamera;
}  // namespace engine

namespace OrvelGames::Cameras {

class LevelCam : public engine::Component {
 public:
  engine::Vector3 topRightMargin{0.0f};
  engine::Vector3 topLeftMargin{0.0f};
  engine::Vector3 bottomRightMargin{0.0f};
  engine::Vector3 bottomLeftMargin{0.0f};

  void SetMargins(const engine::Vector3& topRight, const engine::Vector3& topLeft,
                  const engine::Vector3& bottomRight, const engine::Vector3& bottomLeft);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  void HandleLevelLoaded(const Systems::Levels::Events::LevelLoadedEvent& e);
  // Targets 0 to 3: bottom left, top right, top left, bottom right of the board's bounds.
  void SetupGroupComposerTargets();

  // The targets made for the current level (null before the first level).
  const std::array<engine::Ref<engine::Transform>, 4>& ComposerTargets() const { return composerTargets; }

 private:
  // Fetched when the component starts, or on first need when a level loads before that.
  void FetchRig();

  engine::Ref<engine::VirtualCamera> vcam;
  engine::Ref<engine::TargetGroup> composerGroup;
  std::array<engine::Ref<engine::Transform>, 4> composerTargets;
};

}  // namespace OrvelGames::Cameras
