// Scene loading and unloading: timing, notifications and the active scene.
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SceneManager.hpp"
#include "tests/engine/core/Probe.hpp"
#include "tests/support/World.hpp"

#include <gtest/gtest.h>

namespace engine::testing {
namespace {

// Small scenes, each filled with one labelled Probe object, are loaded and unloaded while the
// World is stepped so that the requests can complete. The listeners set in SetUp write scene
// notifications to events, and the probes write their lifecycle calls to the shared Calls() list.
// Tests clear these after their preparation, so that exact comparisons see only the operation
// under test. The World sits in a base class so that it exists before the fixture and SetUp use
// the engine.
struct WorldBase {
  World world;
};

class Scenes : public WorldBase, public ::testing::Test {
 protected:
  std::vector<std::string> events;

  void SetUp() override {
    // The list is shared by the whole process and may still hold entries of earlier tests.
    Calls().clear();
    // Each entry pairs a path with the function that fills the scene. The labels "systems" and
    // "board" tell the objects of First and Game apart.
    SceneManager::SetBuildList({
        {"Scenes/First.scene", [](Scene) { GameObject::Create("systems")->AddComponent<Probe>("systems"); }},
        {"Scenes/Game.scene", [](Scene) { GameObject::Create("board")->AddComponent<Probe>("board"); }},
    });
    // Loading is recorded by path, the other two events by bare name, so the expected strings
    // differ in form.
    SceneManager::AddSceneLoaded([this](Scene s, LoadSceneMode) { events.push_back("loaded " + s.path()); });
    SceneManager::AddSceneUnloaded([this](Scene s) { events.push_back("unloaded " + s.name()); });
    SceneManager::AddActiveSceneChanged([this](Scene, Scene s) { events.push_back("active " + s.name()); });
  }
};

TEST_F(Scenes, ValidityByPathOrBareName) {
  EXPECT_TRUE(SceneManager::IsValid("Scenes/Game.scene"));
  EXPECT_TRUE(SceneManager::IsValid("Game"));
  EXPECT_FALSE(SceneManager::IsValid("Missing"));
  // An unknown scene gives back an invalid Scene and a log line with its name.
  EXPECT_FALSE(SceneManager::LoadScene("Missing").IsValid());
  EXPECT_TRUE(Log::Contains("Missing"));
}

TEST_F(Scenes, BackgroundLoadCompletesAfterAFrameAndNotifiesWithPathAndName) {
  SceneManager::LoadScene("First");
  world.Step();
  events.clear();
  auto op = SceneManager::LoadSceneAsync("Game", LoadSceneMode::Additive);
  ASSERT_TRUE(op);
  EXPECT_FALSE(op->isDone());
  // The probe found is still the one from First; Game's would be labelled "board".
  EXPECT_EQ(FindObjectOfType<Probe>()->label, "systems");
  world.Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(op->scene().name(), "Game");
  // The exact match also shows that no "active" event was sent.
  EXPECT_EQ(events, (std::vector<std::string>{"loaded Scenes/Game.scene"}));
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "First") << "an additive load keeps the active scene";
  EXPECT_EQ(SceneManager::sceneCount(), 2);
}

TEST_F(Scenes, BackgroundUnloadDestroysTheScenesObjectsAndMovesTheActiveScene) {
  SceneManager::LoadScene("First");
  world.Step();
  auto load = SceneManager::LoadSceneAsync("Game", LoadSceneMode::Additive);
  world.Step();
  // Game is made active so that unloading it has to hand that role to First. The event from this
  // call is cleared below.
  ASSERT_TRUE(SceneManager::SetActiveScene(load->scene()));
  events.clear();
  Calls().clear();
  auto unload = SceneManager::UnloadSceneAsync(load->scene());
  ASSERT_TRUE(unload);
  EXPECT_FALSE(unload->isDone());
  world.Step();
  EXPECT_TRUE(unload->isDone());
  EXPECT_FALSE(load->scene().isLoaded());
  // The active scene moves first, and only then is the unload announced.
  EXPECT_EQ(events, (std::vector<std::string>{"active First", "unloaded Game"}))
      << "the unload listener still reads the scene's name";
  EXPECT_FALSE(load->scene().IsValid()) << "its record is freed after the listeners";
  EXPECT_EQ(load->scene().path(), "");
  // Calls() was cleared just before the unload, so this entry can only come from it.
  EXPECT_NE(std::find(Calls().begin(), Calls().end(), "board.OnDestroy"), Calls().end());
  EXPECT_EQ(SceneManager::sceneCount(), 1);
}

TEST_F(Scenes, PersistentObjectsSurviveASingleLoad) {
  SceneManager::LoadScene("First");
  world.Step();
  GameObject* keeper = GameObject::Create("keeper");
  DontDestroyOnLoad(keeper);
  // A Ref tests false once its object is destroyed, so it can be checked after the load, where a
  // raw pointer would dangle.
  Ref<GameObject> systems = FindObjectOfType<Probe>()->gameObject();
  SceneManager::LoadScene("Game", LoadSceneMode::Single);
  world.Step();
  EXPECT_FALSE(systems);
  EXPECT_NE(Find("keeper"), nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Game");
  // The keeper now belongs to the persistent scene, which is why replacing First did not take it
  // along.
  EXPECT_EQ(keeper->sceneHandle(), SceneManager::persistentScene().handle);
}

TEST_F(Scenes, NewRootObjectsGoToTheActiveScene) {
  SceneManager::LoadScene("First");
  world.Step();
  GameObject* go = GameObject::Create("later");
  EXPECT_EQ(go->sceneHandle(), SceneManager::GetActiveScene().handle);
  GameObject* child = GameObject::Create("child", &go->transform());
  // Detaching makes the child a root of the scene its parent was in.
  child->transform().SetParent(nullptr);
  EXPECT_EQ(child->sceneHandle(), go->sceneHandle());
  // The three roots are "systems" from the scene's own function, "later" and the detached "child".
  EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 3);
}

}  // namespace
}  // namespace engine::testing
