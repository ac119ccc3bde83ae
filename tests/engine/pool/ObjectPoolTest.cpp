// Object pool: reuse with hooks, placement of reused clones, despawn-all, clear, and clones
// surviving or leaving through scene changes.
#include "engine/pool/ObjectPool.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SceneManager.hpp"
#include "tests/support/World.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace engine::testing {
namespace {

// One list for all Hooked components, so calls from a root and its child appear in the order they
// were made. It outlives each test, which is why SetUp clears it.
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

// Writes component callbacks and pool hooks into the same list, so the tests can check their order
// against each other.
class Hooked : public Component, public IPoolable {
 public:
  void Awake() override { Record("Awake"); }
  void OnEnable() override { Record("OnEnable"); }
  void OnDisable() override { Record("OnDisable"); }
  void OnSpawned() override {
    // Recording the parent shows that the clone is already in its place when the hook runs.
    const Transform* p = transform().parent();
    Record("OnSpawned under " + (p ? p->name() : std::string("root")));
  }
  void OnDespawned() override { Record("OnDespawned"); }

 private:
  // The name is read at the time of the call, so a clone renamed after its spawn is recorded under
  // the new name.
  void Record(const std::string& what) { Calls().push_back(gameObject().name() + "." + what); }
};

// Counts runs of the prefab's build function. Reusing a clone must leave it unchanged.
int builds = 0;

// A root with a hooked component, an inactive hooked child, and a built pose of its own.
Prefab MakeEffect(std::string name = "Effect") {
  return Prefab{std::move(name), [](GameObject& root) {
                  ++builds;
                  root.AddComponent<Hooked>();
                  // A pose unlike the identity, so a reused clone that lost the prefab's own pose
                  // can be told from one that got it back.
                  root.transform().SetLocalPosition({1, 2, 3});
                  root.transform().SetLocalEulerAngles({0, 90, 0});
                  root.transform().SetLocalScale({2, 2, 2});
                  GameObject* child = GameObject::Create("child", &root.transform());
                  child->AddComponent<Hooked>();
                  // The expected lists hold OnSpawned and OnDespawned for this child but no Awake,
                  // OnEnable or OnDisable: the pool's hooks reach inactive children too.
                  child->SetActive(false);
                }};
}

// Starts each test in the scene "Game" with an empty call list and no builds counted. The second
// scene is there for the test that changes scenes.
class ObjectPoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Calls().clear();
    builds = 0;
    SceneManager::SetBuildList({{"Scenes/Game.scene", [](Scene) {}}, {"Scenes/Other.scene", [](Scene) {}}});
    SceneManager::LoadScene("Game");
    world.Step();
  }
  World world;
  ObjectPool& pool = ObjectPool::Instance();
  Prefab effect = MakeEffect();
};

TEST_F(ObjectPoolTest, ReuseReturnsTheSameObjectAndCallsTheHooksEachTime) {
  GameObject* first = pool.Spawn(effect);
  // On a first spawn the component callbacks come before OnSpawned, and the root's hook before the
  // child's.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Effect.Awake", "Effect.OnEnable", "Effect.OnSpawned under root",
                                               "child.OnSpawned under Effect"}));
  EXPECT_TRUE(pool.IsSpawned(first));
  Calls().clear();

  ASSERT_TRUE(pool.Despawn(first));
  // OnDespawned comes before OnDisable, so a component can still tidy up while its object is
  // active.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Effect.OnDespawned", "child.OnDespawned", "Effect.OnDisable"}));
  EXPECT_FALSE(first->activeSelf());
  EXPECT_FALSE(pool.IsSpawned(first));
  EXPECT_EQ(first->sceneHandle(), SceneManager::persistentScene().handle) << "waits where scene changes cannot reach it";
  EXPECT_EQ(pool.WaitingCount(effect), 1u);
  Calls().clear();

  EXPECT_FALSE(pool.Despawn(first)) << "a waiting clone is not despawned twice";
  EXPECT_TRUE(Calls().empty());

  GameObject* again = pool.Spawn(effect);
  EXPECT_EQ(again, first);
  EXPECT_TRUE(again->activeSelf());
  // No Awake this time: the object was only switched off, so it is enabled again and not built.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Effect.OnEnable", "Effect.OnSpawned under root",
                                               "child.OnSpawned under Effect"}));
  EXPECT_EQ(builds, 1);
  // While waiting the clone sat in the persistent scene, so a spawn has to move it back to the
  // active one.
  EXPECT_EQ(again->sceneHandle(), SceneManager::GetActiveScene().handle);
}

// An object from elsewhere is refused with false and a log line, and is neither switched off nor
// moved; null is refused as well.
TEST_F(ObjectPoolTest, DespawnOfAnObjectNoPoolMadeChangesNothing) {
  GameObject* stranger = GameObject::Create("stranger");
  EXPECT_FALSE(pool.Despawn(stranger));
  EXPECT_FALSE(pool.Despawn(nullptr));
  EXPECT_TRUE(stranger->activeSelf());
  EXPECT_EQ(stranger->transform().parent(), nullptr);
  EXPECT_TRUE(Log::Contains("cannot despawn \"stranger\""));
}

// For each form of Spawn, compares a clone built anew with one that was used, disturbed and
// returned. Any trace of its former life would show as a difference in parent, pose, scale or
// scene.
TEST_F(ObjectPoolTest, ReusedCloneIsPlacedAsAFreshCloneWouldBe) {
  GameObject* holder = GameObject::Create("holder");
  // The holder is moved, turned and scaled, so that keeping a local pose and keeping a world pose
  // give different results.
  holder->transform().SetPosition({10, 0, -4});
  holder->transform().SetEulerAngles({0, 0, 45});
  holder->transform().SetLocalScale({3, 3, 3});
  Transform* parent = &holder->transform();
  const Vector3 at{-5, 6, 7};
  const Quaternion facing = Euler(30, 0, 0);

  struct Case {
    const char* name;
    std::function<GameObject*(const Prefab&)> spawn;
  };
  const std::vector<Case> cases{
      {"no parent", [&](const Prefab& p) { return pool.Spawn(p); }},
      {"parent, local pose", [&](const Prefab& p) { return pool.Spawn(p, parent, false); }},
      {"parent, world pose", [&](const Prefab& p) { return pool.Spawn(p, parent, true); }},
      {"position and rotation", [&](const Prefab& p) { return pool.Spawn(p, at, facing); }},
      {"position and rotation under parent", [&](const Prefab& p) { return pool.Spawn(p, at, facing, parent); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The two prefabs have different names, and this one is spawned once only, so its clone is a
    // fresh build to measure against.
    GameObject* fresh = c.spawn(MakeEffect(std::string("fresh ") + c.name));
    const Prefab reusedPrefab = MakeEffect(std::string("reused ") + c.name);
    GameObject* used = c.spawn(reusedPrefab);
    // Moved about while in use, then back to the pool.
    used->transform().SetParent(nullptr);
    used->transform().SetPosition({100, 100, 100});
    // A scale of zero cannot be divided back out, so reuse has to set the scale afresh instead of
    // correcting the current one.
    used->transform().SetLocalScale({0, 0, 0});
    used->transform().Rotate({10, 20, 30});
    ASSERT_TRUE(pool.Despawn(used));
    GameObject* reused = c.spawn(reusedPrefab);
    ASSERT_EQ(reused, used);

    EXPECT_EQ(reused->transform().parent(), fresh->transform().parent());
    const Vector3 d = reused->transform().position() - fresh->transform().position();
    EXPECT_LT(glm::length(d), 1e-4f);
    const Vector3 probe{1, 2, 3};
    // Compares what the rotations do to a vector. Comparing components would fail for q and -q,
    // which are the same rotation.
    EXPECT_LT(glm::length(reused->transform().rotation() * probe - fresh->transform().rotation() * probe), 1e-4f);
    EXPECT_LT(glm::length(reused->transform().lossyScale() - fresh->transform().lossyScale()), 1e-4f);
    EXPECT_EQ(reused->sceneHandle(), fresh->sceneHandle());
  }
}

TEST_F(ObjectPoolTest, DespawnAllReturnsSpawnedClonesInSpawnOrderForItsPoolOnly) {
  const Prefab other = MakeEffect("Other");
  std::vector<GameObject*> clones;
  for (int i = 0; i < 3; ++i) {
    clones.push_back(pool.Spawn(effect));
    clones.back()->SetName("e" + std::to_string(i));
  }
  GameObject* kept = pool.Spawn(other);
  // Leaves a gap in the middle of the spawn order: the count falls from 3 to 2, and DespawnAll
  // must skip e1 without touching the destroyed object.
  DestroyImmediate(clones[1]);  // gone by other means: leaves its pool
  EXPECT_EQ(pool.SpawnedCount(effect), 2u);
  Calls().clear();

  pool.DespawnAll(effect);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"e0.OnDespawned", "child.OnDespawned", "e0.OnDisable",
                                               "e2.OnDespawned", "child.OnDespawned", "e2.OnDisable"}));
  EXPECT_EQ(pool.SpawnedCount(effect), 0u);
  EXPECT_EQ(pool.WaitingCount(effect), 2u);
  EXPECT_TRUE(pool.IsSpawned(kept));
  Calls().clear();
  pool.DespawnAll(effect);
  EXPECT_TRUE(Calls().empty());

  // Without a prefab it covers the other pool too, so `kept` goes back now.
  pool.DespawnAll();
  EXPECT_FALSE(pool.IsSpawned(kept));
}

TEST_F(ObjectPoolTest, ClearDestroysWaitingClonesAndSpawnedOnesCanStillReturn) {
  GameObject* a = pool.Spawn(effect);
  GameObject* b = pool.Spawn(effect);
  pool.Despawn(a);
  // A Ref turns false once its object is gone, where the plain pointer `a` could no longer be
  // asked.
  Ref<GameObject> waiting(a);
  pool.Clear(effect);
  EXPECT_EQ(pool.WaitingCount(effect), 0u);
  // The Ref is read only after a step, which leaves room for a destroy that takes effect at the
  // end of a frame.
  world.Step();
  EXPECT_FALSE(waiting);
  EXPECT_TRUE(pool.IsSpawned(b));

  ASSERT_TRUE(pool.Despawn(b));
  EXPECT_EQ(pool.Spawn(effect), b);
  EXPECT_NE(pool.Spawn(effect), nullptr);
  // The builds are a, b and the last spawn. The spawn before it reused b, and a was destroyed by
  // Clear, so nothing was waiting for the last one.
  EXPECT_EQ(builds, 3) << "a cleared pool builds anew";
}

// Holds one clone waiting and one in use across a scene load. Only the waiting one is out of the
// load's reach, and the next spawn has to return that same object.
TEST_F(ObjectPoolTest, WaitingClonesSurviveSceneChangesAndSpawnedOnesGoWithTheirScene) {
  GameObject* waitingClone = pool.Spawn(effect);
  pool.Despawn(waitingClone);
  Ref<GameObject> waiting(waitingClone);
  Ref<GameObject> inUse(pool.Spawn(MakeEffect("Other")));
  SceneManager::LoadScene("Other");
  world.Step(2);
  EXPECT_TRUE(waiting);
  EXPECT_FALSE(inUse) << "a clone at the root of the scene goes with it";
  // The pool must also forget the clone that went with the scene, or its count would include a
  // destroyed object.
  EXPECT_EQ(pool.SpawnedCount(MakeEffect("Other")), 0u);
  EXPECT_EQ(pool.Spawn(effect), waiting.Get());
}

}  // namespace
}  // namespace engine::testing
