// PuzzleScene: the scene a level is played in: the gameplay camera (tagged "MAINCamera"),
// the input manager and the move resolver; and the spawning of a level's content into it.
// The game, the tests and the benchmarks all build their boards through here.
#pragma once

#include "content/levels/LevelFile.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Prefab.hpp"

#include <string_view>

namespace content::scenes {

inline constexpr std::string_view PUZZLE_SCENE = "Scenes/Puzzle.scene";

void BuildPuzzleScene();
// Instantiates the level's template, frames the camera on its board and queues, and sends
// LevelLoadedEvent. The queues build their vehicles when they start, on the next frame.
engine::GameObject* SpawnLevel(const engine::Prefab& levelTemplate, const LevelFile& level);
// Places the camera so that the board and `queueDepth` rows below it are in view.
void FrameCamera(int width, int height, int queueDepth);

}  // namespace content::scenes
