// Demo scenes: a first scene whose component counts frames in a routine and loads a second
// scene additively; the second scene's component quits after a short while.
#include "app/lotfill/DemoScene.hpp"

#include "engine/core/Application.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Time.hpp"

namespace lotfill {
namespace {

// Starts the routine that waits a quarter of a second, loads the second scene beside the first and
// logs the frame at which it was ready.
class DemoLoader : public engine::Component {
 public:
  void Start() override { StartRoutine(Run()); }

 private:
  engine::Routine Run() {
    engine::Log::Info("Demo: first scene started");
    co_await engine::WaitForSeconds{0.25f};
    auto load = engine::SceneManager::LoadSceneAsync("Second", engine::LoadSceneMode::Additive);
    // The condition keeps only a raw pointer. The handle in load is a local of the routine and
    // lives across the wait, so the pointer stays good.
    const engine::AsyncOperation* operation = load.get();
    co_await engine::WaitUntil{[operation] { return operation->isDone(); }};
    engine::Log::Info("Demo: second scene loaded at frame {}", engine::Time::frameCount());
  }
};

class DemoSpinner : public engine::Component {
 public:
  void Update() override {
    transform().Rotate({0.0f, 90.0f * engine::Time::deltaTime(), 0.0f});
    // The time is the engine's, not counted from this object's creation. The flag makes the quit
    // happen once, even if further updates run before the program ends.
    if (engine::Time::time() > 1.0 && !quitting) {
      quitting = true;
      engine::Log::Info("Demo: spinner turned to {:.1f} degrees, quitting", transform().eulerAngles().y);
      engine::Application::Quit();
    }
  }
  void OnApplicationQuit() override { engine::Log::Info("Demo: quit received"); }

 private:
  bool quitting = false;
};

}  // namespace

void RegisterDemoScenes() {
  // The second scene must be listed as well, since DemoLoader loads it by name.
  engine::SceneManager::SetBuildList({
      {"Scenes/First.scene", [](engine::Scene) { engine::GameObject::Create("Loader")->AddComponent<DemoLoader>(); }},
      {"Scenes/Second.scene", [](engine::Scene) { engine::GameObject::Create("Spinner")->AddComponent<DemoSpinner>(); }},
  });
}

// Needs RegisterDemoScenes to have been called first, as "First" is looked up in that list.
void LoadFirstDemoScene() { engine::SceneManager::LoadScene("First"); }

}  // namespace lotfill
