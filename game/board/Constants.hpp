// Constants: the names and tags that the board, the vehicles, the spawners and the camera
// share (object names made at build time, collider tags, material properties).
#pragma once

#include <string_view>

namespace OrvelGames {

class Constants {
 public:
  static constexpr std::string_view BLOCKS_PARENT_NAME = "Blocks";
  // Block name from its 1-based column and row.
  static constexpr std::string_view SPAWNED_BLOCK_FORMAT = "Block({0}-{1})";
  static constexpr std::string_view SPAWNED_BLOCK_GIZMO_FORMAT = "({0}x{1})";
  static constexpr std::string_view VEHICLE_HEAD_TAG = "VehicleHead";
  static constexpr std::string_view VEHICLE_BONE_TAG = "VehicleBone";
  static constexpr std::string_view OBSTACLE_TAG = "Obstacle";
  static constexpr std::string_view INPUT_SPLINE_NAME = "InputSpline";
  static constexpr std::string_view MAIN_CAMERA_TAG = "MAINCamera";
  static constexpr std::string_view COMPOSER_TARGETS_PARENT_NAME = "ComposerTargetsParent";
  static constexpr std::string_view COMPOSER_TARGET_MEMBER_NAME_FORMAT = "ComposerTarget{0}";
  static constexpr std::string_view VEHICLE_SPAWNERS_PARENT_NAME = "VehicleSpawners";
  // Spawner name from its 1-based column.
  static constexpr std::string_view VEHICLE_SPAWNER_NAME_FORMAT = "VehicleSpawner-{0}";
  static constexpr std::string_view QUEUED_VEHICLES_PARENT_NAME = "QueuedVehicles";
  static constexpr std::string_view TOONY_EMISSION_COLOR = "_EmissionColor";
  // Fill progress at which the next-level button's progress handler reacts.
  static constexpr float NEXT_BUTTON_SHOW_RATIO = 1.0f;
};

}  // namespace OrvelGames
