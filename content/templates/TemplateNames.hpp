// Names of the registered object templates.
#pragma once

#include <string>
#include <string_view>

namespace content::templates {

inline constexpr std::string_view BLOCK = "Block";
inline constexpr std::string_view VEHICLE_SPAWNER = "VehicleSpawner";
inline constexpr std::string_view RIGGED_VEHICLE = "RiggedVehicle";
inline constexpr std::string_view HINT_HAND = "HintHand";
// The burst of confetti cubes of a won level.
inline constexpr std::string_view WIN_FX = "Effects/WinFX";
// "Vehicle1" to "Vehicle4": block vehicles of that many blocks.
inline std::string VehicleName(int length) { return "Vehicle" + std::to_string(length); }

}  // namespace content::templates
