// The game's content in a window: first scene (or a scene shown on its own), quality override.
#include "app/lotfill/WindowedGame.hpp"

#include "content/registry.hpp"
#include "content/scenes/CurrencyScene.hpp"
#include "content/scenes/RiggedScene.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/routine/Timing.hpp"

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

void LoadGame(const GameOptions& options) {
  content::RegisterAll();
  if (options.scene == "rigged") {
    engine::SceneManager::LoadScene(content::scenes::RIGGED_SCENE);
    return;
  }
  if (!options.quality.empty()) engine::Timing::RunRoutine(SelectQuality(options.quality));
  if (options.scene == "currency") {
    engine::SceneManager::LoadScene(content::kShowcaseScene);
    engine::SceneManager::LoadScene(content::scenes::CURRENCY_SCENE, engine::LoadSceneMode::Additive);
    return;
  }
  engine::SceneManager::LoadScene(content::kFirstScene);
}

}  // namespace lotfill
