// Scene builders and data assets of the game.
#include "content/registry.hpp"

#include <filesystem>
#include <string>

#include "content/scenes/FirstScene.hpp"
#include "engine/core/SceneManager.hpp"
#include "game/core/DataAssets.hpp"

namespace content {
namespace {

const std::filesystem::path kAssets = std::filesystem::path(LOTFILL_CONTENT_DIR) / "assets";

}  // namespace

void RegisterAll() {
  engine::SceneManager::SetBuildList({
      {std::string(kFirstScene), &BuildFirstScene},
  });
  OrvelGames::DataAssets::Register("AppSettings", kAssets / "AppSettings.json");
}

}  // namespace content
