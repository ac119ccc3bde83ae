// Level camera: the four composer targets around the board.
#include "game/board/LevelCam.hpp"

#include "game/board/Constants.hpp"
#include "game/board/GridManager.hpp"
#include "game/core/EventManager.hpp"
#include "game/flow/BaseLevel.hpp"
#include "game/util/ExtentionHelpers.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Objects.hpp"
#include "engine/rig/TargetGroup.hpp"
#include "engine/rig/VirtualCamera.hpp"

#include <fmt/format.h>

#include <string>

namespace OrvelGames::Cameras {
namespace {

using Systems::EventSystem::EventManager;

}  // namespace

// Gives the camera rig four points to keep in view, placed from the bounds of the board and the
// margins of the level. A level load first copies the margins, then creates the targets, adds them
// to the target group and moves them to the corners. The group is reached through the virtual
// camera on this object and its look-at target.
void LevelCam::SetMargins(const engine::Vector3& topRight, const engine::Vector3& topLeft,
                          const engine::Vector3& bottomRight, const engine::Vector3& bottomLeft) {
  topRightMargin = topRight;
  topLeftMargin = topLeft;
  bottomRightMargin = bottomRight;
  bottomLeftMargin = bottomLeft;
}

void LevelCam::Start() { FetchRig(); }

void LevelCam::FetchRig() {
  vcam = gameObject().GetComponent<engine::VirtualCamera>();
  // Cleared first, so a missing camera or look-at target leaves the group null and the next level
  // load looks again.
  composerGroup = nullptr;
  if (engine::VirtualCamera* camera = vcam.Get()) {
    if (engine::Transform* lookAt = camera->lookAt.Get()) {
      composerGroup = lookAt->gameObject().GetComponent<engine::TargetGroup>();
    }
  }
}

void LevelCam::OnEnable() { EventManager::RegisterHandler<&LevelCam::HandleLevelLoaded>(this); }

void LevelCam::OnDisable() { EventManager::UnregisterHandler<&LevelCam::HandleLevelLoaded>(this); }

void LevelCam::HandleLevelLoaded(const Systems::Levels::Events::LevelLoadedEvent& e) {
  // The margins must be in place before the targets are set up, as the positions are computed from
  // them once per load.
  if (const auto* level = dynamic_cast<const Systems::Levels::Data::LevelData*>(e.LevelData)) {
    SetMargins(level->TopRightMargin, level->TopLeftMargin, level->BottomRightMargin, level->BottomLeftMargin);
  }
  SetupGroupComposerTargets();
}

void LevelCam::SetupGroupComposerTargets() {
  if (!composerGroup) FetchRig();
  engine::TargetGroup* group = composerGroup.Get();
  if (group == nullptr) {
    engine::Log::Warning("LevelCam '{}': no target group on the virtual camera's look-at target", name());
    return;
  }

  // The targets hang beside this object, under its own parent, so moving this object does not
  // carry them along.
  engine::GameObject* parent = engine::GameObject::Create(
      std::string(Constants::COMPOSER_TARGETS_PARENT_NAME), transform().parent());
  for (int i = 0; i < 4; ++i) {
    engine::GameObject* target = engine::GameObject::Create(
        fmt::format(fmt::runtime(Constants::COMPOSER_TARGET_MEMBER_NAME_FORMAT), i), &parent->transform());
    composerTargets[static_cast<std::size_t>(i)] = &target->transform();
    group->AddMember(target->transform(), 1.0f, 0.0f);
  }

  const auto* grid = engine::FindObjectOfType<Grid::GridManager>();
  // Without a grid manager the default bounds are used, and the margins are applied to those.
  const engine::Bounds bounds =
      grid == nullptr ? engine::Bounds{}
                      : Utility::Extentions::ExtentionHelpers::GetMaxBounds(grid->transform(), false);
  const engine::Vector3 min = bounds.min();
  const engine::Vector3 max = bounds.max();
  // Height is fixed at 0, so only a margin can raise a target. With bounds from x -2, z -3 and a
  // bottom left margin of (-1, 0, -1), target 0 goes to (-3, 0, -4).
  composerTargets[0]->SetPosition(engine::Vector3(min.x, 0.0f, min.z) + bottomLeftMargin);
  composerTargets[1]->SetPosition(engine::Vector3(max.x, 0.0f, max.z) + topRightMargin);
  composerTargets[2]->SetPosition(engine::Vector3(min.x, 0.0f, max.z) + topLeftMargin);
  composerTargets[3]->SetPosition(engine::Vector3(max.x, 0.0f, min.z) + bottomRightMargin);
}

}  // namespace OrvelGames::Cameras
