// LevelImporter: turns a level file into the level's content template with the board's own
// build operations: the grid, then the cell kinds, then the spawners and their queues.
#pragma once

#include "content/levels/LevelFile.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Prefab.hpp"

#include <string>

namespace content {

class LevelImporter {
 public:
  // Registers (or replaces) the template "Levels/<id>" and returns it. The templates of
  // content/registry.cpp must be registered.
  static const engine::Prefab& Import(const LevelFile& level);
  static std::string TemplateName(const LevelFile& level) { return "Levels/" + level.id; }
  // The level's objects under `root`: "GridManager" and "VehicleSpawnerManager".
  static void Build(engine::GameObject& root, const LevelFile& level);
};

}  // namespace content
