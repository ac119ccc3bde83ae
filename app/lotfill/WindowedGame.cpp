// The game's content in a window: first scene (or a scene shown on its own), quality override.
#include "app/lotfill/WindowedGame.hpp"

#include "content/registry.hpp"
#include "content/scenes/CurrencyScene.hpp"
#include "content/scenes/FirstScene.hpp"
#include "content/scenes/RiggedScene.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/render/RenderSystem.hpp"

namespace lotfill {
void LoadGame(const GameOptions& options) {
  content::RegisterAll();
  // Before the first frame, so its programs and targets are the chosen level's; the app
  // settings the first scene applies then keep it.
  if (!options.quality.empty() &&
      !engine::Engine::Instance().Get<engine::RenderSystem>().quality().Choose(options.quality)) {
    engine::Log::Warning("No quality level is named {}", options.quality);
  }
  if (options.scene == "rigged") {
    engine::SceneManager::LoadScene(content::scenes::RIGGED_SCENE);
    return;
  }
  // A single level file or a scene of its own goes straight to it; the shipped list starts on
  // the title.
  content::SetFirstSceneOptions({.titleAtLaunch = !options.singleLevel && options.scene.empty(),
                                 .handTutorial = !options.singleLevel && options.scene.empty(),
                                 .preview = options.preview});
  if (options.scene == "currency") {
    engine::SceneManager::LoadScene(content::kShowcaseScene);
    engine::SceneManager::LoadScene(content::scenes::CURRENCY_SCENE, engine::LoadSceneMode::Additive);
    return;
  }
  engine::SceneManager::LoadScene(content::kFirstScene);
}

}  // namespace lotfill
