// Content registry: templates, scenes and data assets, registered explicitly in one place.
#include "content/registry.hpp"

#include "content/ContentDirectory.hpp"
#include "content/scenes/FirstScene.hpp"
#include "content/scenes/PuzzleScene.hpp"
#include "content/templates/TemplateNames.hpp"
#include "content/templates/Templates.hpp"
#include "engine/core/Prefab.hpp"
#include "game/core/DataAssets.hpp"

#include <filesystem>
#include <string>

namespace content {
namespace {

// The data assets of the content in use, read when the content registers: after the program
// has chosen its content folder.
std::filesystem::path AssetsFolder() { return ContentDirectory::Path() / "assets"; }

}  // namespace

void RegisterTemplates() {
  engine::PrefabRegistry::Register(std::string(templates::BLOCK), templates::BuildBlock);
  for (int length = 1; length <= 4; ++length) {
    engine::PrefabRegistry::Register(templates::VehicleName(length), [length](engine::GameObject& root) {
      templates::BuildVehicle(root, length);
    });
  }
  engine::PrefabRegistry::Register(std::string(templates::VEHICLE_SPAWNER), templates::BuildVehicleSpawner);
}

std::vector<engine::SceneBuild> Scenes() {
  return {
      {std::string(kFirstScene), &BuildFirstScene},
      {std::string(scenes::PUZZLE_SCENE), [](engine::Scene) { scenes::BuildPuzzleScene(); }},
  };
}

void RegisterAll() {
  const std::filesystem::path kAssets = AssetsFolder();
  RegisterTemplates();
  OrvelGames::DataAssets::Register("AppSettings", kAssets / "AppSettings.json");
  engine::SceneManager::SetBuildList(Scenes());
}

}  // namespace content
