// The system registry and lifecycle: look-up before waking, creation on demand, the order of
// the hooks at start and at destruction, duplicates, and the singleton base.
#include "game/core/Orvel.hpp"

#include <gtest/gtest.h>

#include "engine/core/Application.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/SceneManager.hpp"
#include "game/persistence/SaveSystem.hpp"
#include "tests/game/core/RecordingSystems.hpp"
#include "tests/support/World.hpp"

namespace OrvelGames::Systems::testing {
namespace {

using engine::testing::World;
using engine::testing::WorldOptions;

// Picks out the hooks of one class, in the order they ran, and strips the class name:
// "LateSystem.Initialize" becomes "Initialize". The dot is part of the prefix compared, so a class
// whose name merely begins the same way does not match.
std::vector<std::string> HooksOf(const std::string& system) {
  std::vector<std::string> out;
  for (const std::string& hook : Hooks()) {
    if (hook.starts_with(system + ".")) {
      out.push_back(hook.substr(system.size() + 1));
    }
  }
  return out;
}

// Counts live objects by exact name. On-demand creation names the object after the class, so a
// count of zero shows that none was made that way.
std::size_t ObjectsNamed(std::string_view name) {
  std::size_t count = 0;
  for (engine::GameObject* object : engine::Engine::Instance().AllObjects()) {
    count += object->name() == name ? 1 : 0;
  }
  return count;
}

struct WorldBase {
  World world;
};

class Registry : public WorldBase, public ::testing::Test {
 protected:
  // The list of hooks is shared by the whole test program, so entries from an earlier test have to
  // go before this one starts.
  void SetUp() override { Hooks().clear(); }

  // The first scene of a game: Orvel, then the systems the builder adds.
  void LoadScene(std::function<void()> build) {
    engine::SceneManager::SetBuildList(
        {{"Scenes/First.scene", [build](engine::Scene) {
            // Orvel is created first so that the registry's own component is in the scene before
            // any system the test adds.
            engine::GameObject::Create("Orvel")->AddComponent<Orvel>();
            build();
          }}});
    // The load is followed by one step, after which the tests expect the scene to be built and its
    // systems awake.
    engine::SceneManager::LoadScene("First");
    world.Step();
  }
};

TEST_F(Registry, SystemInASceneIsFoundBeforeItWakesAndInitialisedOnce) {
  EarlySystem* early = nullptr;
  LateSystem* late = nullptr;
  LoadScene([&] {
    // LateSystem is created first, yet EarlySystem wakes before it because of its execution order
    // of -500. Its look-up therefore meets a component that exists but has not woken.
    late = engine::GameObject::Create("Late")->AddComponent<LateSystem>();
    early = engine::GameObject::Create("Early")->AddComponent<EarlySystem>();
  });
  EXPECT_EQ(early->found, late);
  EXPECT_EQ(Orvel::GetSystem<LateSystem>(), late);
  EXPECT_EQ(HooksOf("LateSystem"), (std::vector<std::string>{"SetDefaults", "Initialize"}))
      << "its own awake later does nothing";
  // The scene's object is called "Late", so an object called "LateSystem" could only come from a
  // needless creation on demand.
  EXPECT_EQ(ObjectsNamed("LateSystem"), 0u) << "no second LateSystem was created";
}

TEST_F(Registry, MissingSystemIsCreatedOnAnObjectNamedAfterTheBareClassName) {
  // Neither an Orvel nor a LateSystem has been put in the world by this test, so the call has to
  // supply what is missing.
  LateSystem* created = Orvel::GetSystem<LateSystem>();
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->gameObject().name(), "LateSystem");
  EXPECT_EQ(created->gameObject().GetComponents<LateSystem>().size(), 1u);
  EXPECT_EQ(Orvel::GetSystem<LateSystem>(), created);
  EXPECT_EQ(engine::FindObjectsOfType<LateSystem>().size(), 1u);
  EXPECT_EQ(HooksOf("LateSystem"), (std::vector<std::string>{"SetDefaults", "Initialize"}));
}

TEST_F(Registry, SaveSystemCreatedOnDemandFindsItselfDuringItsOwnStart) {
  SaveSystem* save = Orvel::GetSystem<SaveSystem>();
  ASSERT_NE(save, nullptr);
  // If the look-up made during its own start did not see the new component, it would create
  // another, and the count would be 2.
  EXPECT_EQ(engine::FindObjectsOfType<SaveSystem>().size(), 1u);
  EXPECT_TRUE(engine::Log::Contains("First run..."));
}

TEST(Lifecycle, HookOrderAtStartWithAndWithoutDataAndAtDestruction) {
  std::filesystem::path dir;
  {
    World first;
    // Keeps the directory when the first world ends, because the second world has to read the save
    // from it.
    first.KeepDataDir();
    dir = first.dataDir();
    Hooks().clear();
    CounterSystem* system = Orvel::GetSystem<CounterSystem>();
    EXPECT_EQ(HooksOf("CounterSystem"), (std::vector<std::string>{"SetDefaults", "Initialize"}))
        << "no PostLoad on a first run";
    // 42 differs from the default of 5, so finding it in the second world proves that it was
    // loaded.
    system->counter = 42;
    // Nothing here calls the save system directly. The pause, taken up by the next step, has to be
    // enough to get the counter onto disk.
    first.platform().QueuePause(true);
    first.Step();
  }
  World second({.dataDir = dir});
  Hooks().clear();
  engine::GameObject::Create("Orvel")->AddComponent<Orvel>();
  CounterSystem* system = Orvel::GetSystem<CounterSystem>();
  // PostLoad comes after SetDefaults, so the stored 42 replaces the default 5, and Initialize
  // already sees the loaded value.
  EXPECT_EQ(HooksOf("CounterSystem"),
            (std::vector<std::string>{"SetDefaults", "PostLoad", "Initialize"}));
  EXPECT_EQ(system->counter, 42);

  Hooks().clear();
  system->counter = 43;
  // Immediate destruction runs the closing hooks within this call, so no step is needed before the
  // checks.
  engine::DestroyImmediate(&system->gameObject());
  EXPECT_EQ(HooksOf("CounterSystem"), (std::vector<std::string>{"DeInitialize", "PreSave"}));
  // The three possible wrong answers are all distinct from 43: 0 for a missing entry, 5 for the
  // default and 42 for the value loaded earlier.
  EXPECT_EQ(Orvel::GetSystem<SaveSystem>()->Get<std::int32_t>("Orvel.Test.Counter", 0), 43)
      << "a destroyed system saves its fields into the save data";
}

TEST_F(Registry, DestroyingOneSystemLeavesTheOthersRegistered) {
  LoadScene([] {
    engine::GameObject::Create("Late")->AddComponent<LateSystem>();
    engine::GameObject::Create("Early")->AddComponent<EarlySystem>();
  });
  // FindRegisteredSystem only looks, whereas GetSystem would create a system that is missing and
  // hide the very absence checked below.
  LateSystem* late = Orvel::FindRegisteredSystem<LateSystem>();
  EarlySystem* early = Orvel::FindRegisteredSystem<EarlySystem>();
  ASSERT_NE(late, nullptr);
  // Unlike DestroyImmediate, this leaves the removal to the engine's next step, which is why one
  // follows.
  engine::Destroy(&late->gameObject());
  world.Step();
  EXPECT_EQ(Orvel::FindRegisteredSystem<LateSystem>(), nullptr);
  EXPECT_EQ(Orvel::FindRegisteredSystem<EarlySystem>(), early);
}

TEST_F(Registry, LookUpFollowsASystemThatIsDestroyedAndMadeAgain) {
  LateSystem* first = Orvel::GetSystem<LateSystem>();
  ASSERT_EQ(Orvel::FindRegisteredSystem<LateSystem>(), first);
  engine::DestroyImmediate(&first->gameObject());
  EXPECT_EQ(Orvel::FindRegisteredSystem<LateSystem>(), nullptr);
  // The earlier look-ups may have left a remembered pointer or a remembered absence; neither may
  // stand in the way of the new system. The test does not compare it with `first`, since memory
  // can be reused at the same address.
  LateSystem* second = Orvel::GetSystem<LateSystem>();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(Orvel::FindRegisteredSystem<LateSystem>(), second);
  // Takes out only the registry entry; the component itself is not destroyed.
  Orvel::RemoveService(second);
  EXPECT_EQ(Orvel::FindRegisteredSystem<LateSystem>(), nullptr) << "an entry taken out reads as absent";
}

TEST_F(Registry, SecondComponentOfASystemClassReportsTheDuplicateAndNeverStarts) {
  LateSystem* first = nullptr;
  LoadScene([&] {
    first = engine::GameObject::Create("A")->AddComponent<LateSystem>();
    engine::GameObject::Create("B")->AddComponent<LateSystem>();
  });
  // A was created first and keeps the entry. One pair of hooks in the list shows that B never
  // started.
  EXPECT_EQ(Orvel::GetSystem<LateSystem>(), first);
  EXPECT_EQ(HooksOf("LateSystem"), (std::vector<std::string>{"SetDefaults", "Initialize"}));
  EXPECT_TRUE(
      engine::Log::Contains("already registered under OrvelGames.Systems.testing.LateSystem"));
  // A direct call throws even for the very instance that is registered, while a duplicate that
  // turns up in a scene is reported in the log.
  EXPECT_THROW(Orvel::AddSystem<LateSystem>(first), std::invalid_argument);
}

TEST_F(Registry, DestroyingADuplicateThatNeverStartedTouchesNeitherTheLiveSystemNorItsEntry) {
  LateSystem* first = nullptr;
  LateSystem* duplicate = nullptr;
  LoadScene([&] {
    first = engine::GameObject::Create("A")->AddComponent<LateSystem>();
    duplicate = engine::GameObject::Create("B")->AddComponent<LateSystem>();
  });
  Hooks().clear();
  // Removal has to compare the instance and not just the class, or the duplicate would take the
  // live system's entry with it. The list was cleared above, so any hook found now comes from this
  // destruction.
  engine::DestroyImmediate(&duplicate->gameObject());
  EXPECT_TRUE(HooksOf("LateSystem").empty()) << "no DeInitialize, no PreSave";
  EXPECT_EQ(Orvel::FindRegisteredSystem<LateSystem>(), first);
  EXPECT_EQ(Orvel::GetSystem<LateSystem>(), first);
}

TEST_F(Registry, SystemsDestroyedAfterQuitBeganNeitherDeInitialiseNorSave) {
  LoadScene([] { engine::GameObject::Create("Counter")->AddComponent<CounterSystem>(); });
  // The pointer is fetched before the quit, because the registry has no instance to ask
  // afterwards.
  CounterSystem* system = Orvel::GetSystem<CounterSystem>();
  world.engine().RequestQuit();
  world.Step();
  EXPECT_FALSE(Orvel::HasInstance());
  Hooks().clear();
  engine::DestroyImmediate(&system->gameObject());
  // Checks the hooks of all recording systems, not just this one: after a quit, destruction must
  // run neither DeInitialize nor PreSave.
  EXPECT_TRUE(Hooks().empty());
}

TEST_F(Registry, SecondOrvelDestroysItselfAndLeavesTheFirstRunning) {
  Orvel* first = engine::GameObject::Create("Orvel")->AddComponent<Orvel>();
  engine::GameObject* other = engine::GameObject::Create("Other");
  // The returned pointer is deliberately dropped: this second component removes itself while being
  // added.
  other->AddComponent<Orvel>();
  EXPECT_TRUE(engine::Log::Contains(
      "Another instance of 'OrvelGames.Systems.Orvel' already exists! Destroying self..."));
  EXPECT_EQ(other->GetComponent<Orvel>(), nullptr) << "the component goes, not its object";
  EXPECT_FALSE(other->IsDestroyed());
  EXPECT_TRUE(Orvel::HasInstance());
  EXPECT_EQ(Orvel::Instance(), first);

  // Destroying the one true instance marks the singleton as shut down, so Instance() returns null
  // with a log message instead of making a replacement.
  engine::DestroyImmediate(&first->gameObject());
  EXPECT_FALSE(Orvel::HasInstance());
  EXPECT_EQ(Orvel::Instance(), nullptr);
  EXPECT_TRUE(engine::Log::Contains(
      "Singleton Instance 'OrvelGames.Systems.Orvel' already destroyed. Returning null."));
}

// Uses plain TEST because it needs two worlds one after the other; the inner block ends the first
// before the second is built.
TEST(Singleton, AShutDownStaysBegunForTheRestOfTheRunEvenWithANewInstance) {
  {
    World world;
    Orvel* first = engine::GameObject::Create("Orvel")->AddComponent<Orvel>();
    engine::DestroyImmediate(&first->gameObject());
    engine::GameObject::Create("Orvel again")->AddComponent<Orvel>();
    // The new Orvel component exists, but the shut-down mark belongs to the run and outlasts the
    // instance that set it.
    EXPECT_FALSE(Orvel::HasInstance());
    EXPECT_EQ(Orvel::Instance(), nullptr);
  }
  World nextRun;
  engine::GameObject::Create("Orvel")->AddComponent<Orvel>();
  EXPECT_TRUE(Orvel::HasInstance()) << "a new engine is a new run";
}

}  // namespace
}  // namespace OrvelGames::Systems::testing
