// PuzzleScene: the scene a level is played in: the gameplay camera (tagged "MAINCamera")
// placed by the level camera rig, the sun, the ground, the level label, the input manager
// and the move resolver; and the spawning of a level's content into it. The game, the tests
// and the benchmarks all build their boards through here.
#pragma once

#include "content/levels/LevelFile.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Prefab.hpp"

#include <string_view>

namespace content::scenes {

inline constexpr std::string_view PUZZLE_SCENE = "Scenes/Puzzle.scene";
// The puzzle scene as the game's flow reloads it for every level: its level label follows
// the level system, R restarts the level, the input gate opens when a level has loaded,
// and play is logged.
inline constexpr std::string_view GAME_SCENE = "Scenes/Game.scene";
// The permanent scene with the level spawn manager.
inline constexpr std::string_view LEVEL_SCENE = "Scenes/Level.scene";

void BuildPuzzleScene();
void BuildGameScene();
// The paved lot under the level's board, as a child of its content.
void BuildLot(engine::GameObject& content, const LevelFile& level);
// Instantiates the level's template with the lot under its board, gives the level camera the
// level's margins, shows "关卡 <levelNumber>" and sends LevelLoadedEvent, on which the
// camera frames the board. The queues build their vehicles when they start, on the next
// frame.
engine::GameObject* SpawnLevel(const engine::Prefab& levelTemplate, const LevelFile& level,
                               int levelNumber = 1);

}  // namespace content::scenes
