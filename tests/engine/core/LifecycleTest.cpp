// Lifecycle order and timing of component callbacks.
#include "engine/core/GameObject.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/Prefab.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SceneManager.hpp"
#include "tests/engine/core/Probe.hpp"
#include "tests/support/World.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace engine::testing {
namespace {

// Probe components append entries such as "p.Awake" to one shared list, Calls(), and the tests
// drive the World frame by frame and compare that list, order included. Many clear it midway, so
// that only later calls are compared. The helper here picks the entries with a given ending and
// cuts it off, keeping their order: for ".Awake", "m999.Awake" becomes "m999".
std::vector<std::string> Only(const std::string& suffix) {
  std::vector<std::string> out;
  for (const auto& c : Calls()) {
    // The size test comes first because the subtraction after it is unsigned and would wrap for an
    // entry shorter than the suffix.
    if (c.size() > suffix.size() && c.compare(c.size() - suffix.size(), suffix.size(), suffix) == 0) {
      out.push_back(c.substr(0, c.size() - suffix.size()));
    }
  }
  return out;
}

class LifecycleTest : public ::testing::Test {
 protected:
  // The list is shared by all tests, so what the previous one left must go.
  void SetUp() override { Calls().clear(); }
  World world;
};

TEST_F(LifecycleTest, SceneWakesStartsAndUpdatesInExecutionOrderThenCreationOrder) {
  // The number in ProbeOf is the execution order: lower goes first, and equal numbers keep the
  // order in which they were added, so zero1, zero2 and zero3 stay in line across three objects.
  SceneManager::SetBuildList({{"Scenes/First.scene", [](Scene) {
                                 // Created deliberately out of order, spread over objects.
                                 auto* a = GameObject::Create("a");
                                 a->AddComponent<ProbeOf<0>>("zero1");
                                 a->AddComponent<ProbeOf<999>>("late");
                                 auto* b = GameObject::Create("b");
                                 b->AddComponent<ProbeOf<-10>>("minus10");
                                 b->AddComponent<ProbeOf<0>>("zero2");
                                 auto* c = GameObject::Create("c", &b->transform());
                                 c->AddComponent<ProbeOf<-997>>("m997");
                                 c->AddComponent<ProbeOf<-999>>("m999");
                                 c->AddComponent<ProbeOf<0>>("zero3");
                                 // Added last and to the first object, yet expected second: the
                                 // number outweighs both.
                                 a->AddComponent<ProbeOf<-998>>("m998");
                               }}});
  SceneManager::LoadScene("First");
  EXPECT_TRUE(Calls().empty()) << "a scene appears at the start of the next frame";
  world.Step();
  const std::vector<std::string> expected{"m999", "m998", "m997", "minus10", "zero1", "zero2", "zero3", "late"};
  EXPECT_EQ(Only(".Awake"), expected);
  EXPECT_EQ(Only(".Start"), expected);
  EXPECT_EQ(Only(".Update"), expected);
  // Awake and OnEnable alternate per component, all before the first Start.
  ASSERT_GE(Calls().size(), 3u);
  EXPECT_EQ(Calls()[0], "m999.Awake");
  EXPECT_EQ(Calls()[1], "m999.OnEnable");
  const auto firstStart = std::find(Calls().begin(), Calls().end(), "m999.Start") - Calls().begin();
  // Eight probes log Awake and OnEnable each, 8 * 2 = 16 entries, so the first Start has index 16.
  EXPECT_EQ(firstStart, 16);
}

TEST_F(LifecycleTest, AddComponentOnActiveObjectWakesAtOnceAndStartsNextUpdatePhase) {
  auto* go = GameObject::Create("go");
  go->AddComponent<Probe>("p");
  EXPECT_EQ(Calls(), (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
  world.Step();
  // Start waits for the step, and Update and LateUpdate follow it within the same frame.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start", "p.Update", "p.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivationOnly) {
  auto* go = GameObject::Create("go");
  // Must come before AddComponent, which would wake the probe at once on an active object.
  go->SetActive(false);
  go->AddComponent<Probe>("p");
  world.Step();
  EXPECT_TRUE(Calls().empty());
  go->SetActive(true);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
  go->SetActive(false);
  go->SetActive(true);
  // Turning the object off and on again brings OnDisable and OnEnable but no second Awake.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.OnDisable", "p.OnEnable"}));
  world.Step();
  // Enabled twice before its first frame, the probe still starts once.
  EXPECT_EQ(Only(".Start").size(), 1u);
}

TEST_F(LifecycleTest, ChildOfInactiveParentFollowsParentActivation) {
  auto* parent = GameObject::Create("parent");
  auto* child = GameObject::Create("child", &parent->transform());
  child->AddComponent<Probe>("c");
  world.Step();
  Calls().clear();
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  // Only the state in the hierarchy follows the parent; the child's own flag stays set, which is
  // why it comes back with the parent.
  EXPECT_TRUE(child->activeSelf());
  world.Step();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"c.OnDisable"}));
  parent->SetActive(true);
  world.Step();
  // There is no Start here: it ran in the first step, before the list was cleared.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"c.OnDisable", "c.OnEnable", "c.Update", "c.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdateAndStartsWhenFirstEnabled) {
  auto* go = GameObject::Create("go");
  auto* p = go->AddComponent<Probe>("p");
  // Disabled before any frame has run, so Start is still due and must wait through the two steps
  // below.
  p->SetEnabled(false);
  world.Step(2);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.OnDisable"}));
  p->SetEnabled(true);
  world.Step();
  EXPECT_EQ(Only(".Start").size(), 1u);
  EXPECT_EQ(Only(".Update").size(), 1u);
}

TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrameAndDestroyImmediateDoesNot) {
  auto* parent = GameObject::Create("parent");
  auto* child = GameObject::Create("child", &parent->transform());
  parent->AddComponent<Probe>("parent");
  child->AddComponent<Probe>("child");
  // A Ref turns null once its object is destroyed; the raw pointers cannot show that and must not
  // be used afterwards.
  Ref<GameObject> parentRef = parent;
  Ref<GameObject> childRef = child;
  world.Step();
  Calls().clear();

  Destroy(parent);
  EXPECT_TRUE(parentRef) << "still alive until the end of the frame";
  world.Step();
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef) << "children go with their parent";
  // In its last frame the tree still gets Update and LateUpdate. Then OnDisable reaches both
  // objects before the first OnDestroy, parent ahead of child each time.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"parent.Update", "child.Update", "parent.LateUpdate",
                                               "child.LateUpdate", "parent.OnDisable", "child.OnDisable",
                                               "parent.OnDestroy", "child.OnDestroy"}));

  Calls().clear();
  auto* other = GameObject::Create("other");
  auto* probe = other->AddComponent<Probe>("o");
  Ref<Probe> probeRef = probe;
  DestroyImmediate(other);
  EXPECT_EQ(probeRef, nullptr);
  // No frame ran between creation and destruction, so Start and Update are absent.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"o.Awake", "o.OnEnable", "o.OnDisable", "o.OnDestroy"}));
  world.Step();
}

TEST_F(LifecycleTest, NeverAwokenComponentGetsNoOnDestroy) {
  auto* go = GameObject::Create("go");
  go->SetActive(false);
  go->AddComponent<Probe>("p");
  DestroyImmediate(go);
  // The object was inactive when the probe was added, so it never woke, and OnDisable is left out
  // along with OnDestroy.
  EXPECT_TRUE(Calls().empty());
}

TEST_F(LifecycleTest, DestroyedObjectIsNotFoundAnyMore) {
  auto* go = GameObject::Create("go");
  go->SetTag("Obstacle");
  go->AddComponent<Probe>("p");
  EXPECT_EQ(FindWithTag("Obstacle"), go);
  EXPECT_NE(FindObjectOfType<Probe>(), nullptr);
  go->SetActive(false);
  // The search skips inactive objects unless it is passed true, as below.
  EXPECT_EQ(FindObjectOfType<Probe>(), nullptr);
  EXPECT_NE(FindObjectOfType<Probe>(true), nullptr);
  DestroyImmediate(go);
  // Even the search that includes inactive objects must not return a destroyed one.
  EXPECT_EQ(FindObjectOfType<Probe>(true), nullptr);
  EXPECT_EQ(FindWithTag("Obstacle"), nullptr);
}

TEST_F(LifecycleTest, PrefabTreeWakesAfterItIsBuiltSoConfiguredFieldsAreSeenInAwake) {
  struct Configured : Component {
    int value = 0;
    // -1 tells the cases apart: it stays if Awake never ran, 0 means Awake ran before the builder
    // set value, and 7 or 8 means it ran after.
    int seenInAwake = -1;
    void Awake() override { seenInAwake = value; }
  };
  const Prefab& prefab = PrefabRegistry::Register("Configured", [](GameObject& root) {
    // The value is set after AddComponent returns, so Awake must be held back until the builder is
    // done.
    root.AddComponent<Configured>()->value = 7;
    auto* child = GameObject::Create("child", &root.transform());
    child->AddComponent<Configured>()->value = 8;
  });
  auto* parent = GameObject::Create("parent");
  parent->transform().SetPosition({10, 0, 0});
  // The builder gives the root no position, so the instance must end up at its parent's (10, 0,
  // 0).
  GameObject* instance = Instantiate(prefab, &parent->transform());
  EXPECT_EQ(instance->GetComponent<Configured>()->seenInAwake, 7);
  // The search includes the root itself, so the child's component is the last one, not the first.
  EXPECT_EQ(instance->GetComponentsInChildren<Configured>().back()->seenInAwake, 8);
  EXPECT_EQ(instance->transform().position(), Vector3(10, 0, 0));
  EXPECT_EQ(instance->transform().parent(), &parent->transform());
}

TEST_F(LifecycleTest, QuitSendsPauseThenQuitAndStopsTheLoop) {
  GameObject::Create("go")->AddComponent<Probe>("p");
  world.Step();
  Calls().clear();
  // Queuing alone changes nothing; the quit is handled in the step that follows.
  world.platform().QueueQuit();
  world.Step();
  EXPECT_FALSE(world.engine().isRunning());
  // Guards the index below, since size() - 2 would wrap on a shorter list.
  ASSERT_GE(Calls().size(), 2u);
  // Only the last two entries are compared, so callbacks from earlier in that frame do not matter.
  EXPECT_EQ(Calls()[Calls().size() - 2], "p.Pause(true)");
  EXPECT_EQ(Calls().back(), "p.Quit");
}

TEST_F(LifecycleTest, PauseAndResumeReachAwakeComponents) {
  GameObject::Create("go")->AddComponent<Probe>("p");
  world.platform().QueuePause(true);
  world.Step();
  world.platform().QueuePause(false);
  world.Step();
  // Counts the pause entries alone, whatever other callbacks the two frames add around them.
  EXPECT_EQ(Only(".Pause(true)").size(), 1u);
  EXPECT_EQ(Only(".Pause(false)").size(), 1u);
}

}  // namespace
}  // namespace engine::testing
