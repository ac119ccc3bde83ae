// Builder of the first scene.
#include "content/scenes/FirstScene.hpp"

#include "engine/core/GameObject.hpp"
#include "game/core/AppSystem.hpp"
#include "game/core/CameraSystem.hpp"
#include "game/core/DataAssets.hpp"
#include "game/core/Orvel.hpp"
#include "game/core/TimeScaleSystem.hpp"
#include "game/persistence/CurrencySystem.hpp"
#include "game/persistence/SaveSystem.hpp"
#include "game/persistence/ScoreSystem.hpp"

namespace content {

using namespace OrvelGames::Systems;

void BuildFirstScene(engine::Scene) {
  engine::GameObject::Create("Orvel")->AddComponent<Orvel>();
  auto* app = engine::GameObject::Create("AppSystem")->AddComponent<App::AppSystem>();
  app->appSettings = &OrvelGames::DataAssets::Get<App::AppSettings>("AppSettings");
  engine::GameObject::Create("SaveSystem")->AddComponent<SaveSystem>();
  engine::GameObject::Create("CurrencySystem")->AddComponent<Currency::CurrencySystem>();
  engine::GameObject::Create("ScoreSystem")->AddComponent<Scores::ScoreSystem>();
  engine::GameObject::Create("CameraSystem")->AddComponent<Cameras::CameraSystem>();
  engine::GameObject::Create("TimeScaleSystem")->AddComponent<TimeScale::TimeScaleSystem>();
}

}  // namespace content
