// Headless autoplay of the game.
#include "app/lotfill/AutoplayRun.hpp"

#include "content/registry.hpp"
#include "content/scenes/AutoPlayer.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Screen.hpp"
#include "engine/platform/headless/HeadlessPlatform.hpp"

namespace lotfill {

int RunAutoplay(const AutoplayOptions& options, const std::function<void(const std::string&)>& out) {
  engine::Application::SetHeadless(true);
  engine::Screen::SetSize(1080, 1920);
  // The platform is declared before the engine that uses it, so it is destroyed after it.
  engine::HeadlessPlatform platform(1.0 / options.fps);
  engine::Engine engine(platform);
  // Registration comes first, so that the first scene can be found by its name.
  content::RegisterAll();
  engine::SceneManager::LoadScene(content::kFirstScene);

  engine::GameObject* object = engine::GameObject::Create("AutoPlayer");
  // Keeps the player alive when the game changes scenes between levels.
  engine::DontDestroyOnLoad(object);
  auto* player = object->AddComponent<content::AutoPlayer>();
  player->levels = options.levels;
  player->report = out;
  // Stays -1 if the run ends before the player reports, so an early quit is not taken for a win.
  // The callback's reference is good for as long as Run lasts.
  int won = -1;
  player->finished = [&won](int count) { won = count; };
  engine.Run();
  return won == options.levels ? 0 : 1;
}

}  // namespace lotfill
