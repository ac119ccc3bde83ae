// Content registry: templates, scenes and data assets, registered explicitly in one place.
#include "content/registry.hpp"

#include "content/scenes/FirstScene.hpp"
#include "content/scenes/PuzzleScene.hpp"
#include "content/templates/TemplateNames.hpp"
#include "content/templates/Templates.hpp"
#include "content/templates/WindowTemplates.hpp"
#include "engine/core/Prefab.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "game/core/DataAssets.hpp"

#include <filesystem>
#include <string>

namespace content {
namespace {

const std::filesystem::path kAssets = std::filesystem::path(LOTFILL_CONTENT_DIR) / "assets";

}  // namespace

void RegisterTemplates() {
  engine::PrefabRegistry::Register(std::string(templates::BLOCK), templates::BuildBlock);
  for (int length = 1; length <= 4; ++length) {
    engine::PrefabRegistry::Register(templates::VehicleName(length), [length](engine::GameObject& root) {
      templates::BuildVehicle(root, length);
    });
  }
  engine::PrefabRegistry::Register(std::string(templates::VEHICLE_SPAWNER), templates::BuildVehicleSpawner);
  engine::PrefabRegistry::Register(std::string(templates::WIN_FX),
                                   [](engine::GameObject& root) { root.AddComponent<engine::ParticleSystem>(); });
  templates::RegisterWindowTemplates();
}

std::vector<engine::SceneBuild> Scenes() {
  return {
      {std::string(kFirstScene), &BuildFirstScene},
      {std::string(scenes::LEVEL_SCENE), &BuildLevelScene},
      {std::string(scenes::GAME_SCENE), [](engine::Scene) { scenes::BuildGameScene(); }},
      {std::string(scenes::PUZZLE_SCENE), [](engine::Scene) { scenes::BuildPuzzleScene(); }},
  };
}

void RegisterAll() {
  RegisterTemplates();
  OrvelGames::DataAssets::Register("AppSettings", kAssets / "AppSettings.json");
  OrvelGames::DataAssets::Register("GameStates", kAssets / "GameStates.json");
  engine::SceneManager::SetBuildList(Scenes());
}

}  // namespace content
