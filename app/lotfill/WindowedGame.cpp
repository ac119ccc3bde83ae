// The game's content in a window: first scene, level loop, quality override.
#include "app/lotfill/WindowedGame.hpp"

#include "content/levels/LevelFile.hpp"
#include "content/levels/LevelList.hpp"
#include "content/registry.hpp"
#include "content/scenes/CurrencyScene.hpp"
#include "content/scenes/LevelLoop.hpp"
#include "content/scenes/RiggedScene.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/routine/Timing.hpp"

#include <charconv>

namespace lotfill {
namespace {

// After the first scene's systems have applied the app settings.
engine::Routine SelectQuality(std::string name) {
  co_await engine::NextFrame{};
  co_await engine::NextFrame{};
  if (!engine::Engine::Instance().Get<engine::RenderSystem>().quality().SetQualityLevel(name)) {
    engine::Log::Warning("No quality level is named {}", name);
  }
}

}  // namespace

int LevelNumberOf(const std::string& id) {
  int number = 0;
  const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), number);
  return error == std::errc() && end == id.data() + id.size() && number > 0 ? number : 1;
}

void LoadGame(const GameOptions& options) {
  content::RegisterAll();
  if (options.scene == "rigged") {
    engine::SceneManager::LoadScene(content::scenes::RIGGED_SCENE);
    return;
  }
  engine::SceneManager::LoadScene(content::kFirstScene);
  if (!options.quality.empty()) engine::Timing::RunRoutine(SelectQuality(options.quality));
  if (options.scene == "currency") {
    engine::SceneManager::LoadScene(content::scenes::CURRENCY_SCENE, engine::LoadSceneMode::Additive);
    return;
  }

  engine::GameObject* object = engine::GameObject::Create("LevelLoop");
  engine::SceneManager::MoveGameObjectToScene(*object, engine::SceneManager::persistentScene());
  auto* loop = object->AddComponent<content::LevelLoop>();
  if (options.level.empty()) {
    loop->levels = content::LevelList::Read(content::LevelList::ShippedPath());
    loop->startIndex = LOOP_LEVEL_INDEX;
    loop->loopIndex = LOOP_LEVEL_INDEX;
  } else {
    loop->levels = {options.level};
    loop->firstLevelNumber = LevelNumberOf(content::LevelFile::Read(options.level).id);
  }
}

}  // namespace lotfill
