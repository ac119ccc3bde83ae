// RiggedScene: the rigged vehicle's own scene — the puzzle scene with an open board and the
// rigged bus driving round it under a RiggedShowcase, which builds its moves (the level flow
// builds no rigged vehicles).
#pragma once

#include <string_view>

namespace content {
class RiggedShowcase;
}

namespace content::scenes {

inline constexpr std::string_view RIGGED_SCENE = "Scenes/Rigged.scene";

void BuildRiggedScene();
// The board and the bus, spawned by the showcase when it starts (once the scene's camera
// rig listens for the level's load).
void SpawnRiggedShowcase(RiggedShowcase& showcase);

}  // namespace content::scenes
