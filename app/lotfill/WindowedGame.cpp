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
#include "engine/core/Ref.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/render/RenderSystem.hpp"

#include <charconv>

namespace lotfill {
namespace {

constexpr int FIRST_FRAME_HOLD_LIMIT = 120;  // frames; a level that never gets ready still shows

}  // namespace

int LevelNumberOf(const std::string& id) {
  int number = 0;
  const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), number);
  return error == std::errc() && end == id.data() + id.size() && number > 0 ? number : 1;
}

void LoadGame(const GameOptions& options) {
  engine::RenderSystem& render = engine::Engine::Instance().Get<engine::RenderSystem>();
  content::RegisterAll();
  // Before the first frame, so its programs and targets are the chosen level's; the app
  // settings the first scene applies then keep it.
  if (!options.quality.empty() && !render.quality().Choose(options.quality)) {
    engine::Log::Warning("No quality level is named {}", options.quality);
  }
  if (options.scene == "rigged") {
    engine::SceneManager::LoadScene(content::scenes::RIGGED_SCENE);
    return;
  }
  engine::SceneManager::LoadScene(content::kFirstScene);
  if (options.scene == "currency") {
    engine::SceneManager::LoadScene(content::scenes::CURRENCY_SCENE, engine::LoadSceneMode::Additive);
    return;
  }

  engine::GameObject* object = engine::GameObject::Create("LevelLoop");
  engine::SceneManager::MoveGameObjectToScene(*object, engine::SceneManager::persistentScene());
  auto* loop = object->AddComponent<content::LevelLoop>();
  // The first frame shown is the level, framed, not the empty frames while it loads.
  render.HoldFramesUntil([level = engine::Ref<content::LevelLoop>(loop)] { return !level || level->levelReady(); },
                         FIRST_FRAME_HOLD_LIMIT);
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
