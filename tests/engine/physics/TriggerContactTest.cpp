// Trigger enter / exit: which pairs report, once per pair, how contacts end, moving and
// reparented bodies, moves seen however a collider's transform changed, and the order of
// contacts within a pass, and fast bodies against a board of cells.
#include "engine/core/Objects.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Subsystem.hpp"
#include "engine/physics/Collider.hpp"
#include "tests/engine/physics/ContactProbe.hpp"
#include "tests/support/World.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <set>

namespace engine::testing {
namespace {

using Log = std::vector<std::string>;

class TriggerContactTest : public ::testing::Test {
 protected:
  void SetUp() override { Contacts().clear(); }
  // Steps and returns what was reported meanwhile.
  Log StepAndTake(int frames = 1) {
    world.Step(frames);
    Log taken = Contacts();
    Contacts().clear();
    return taken;
  }
  World world;
};

struct PairCase {
  const char* name;
  ColliderDef cell;
  ColliderDef mover;
  bool reports;
};

TEST_F(TriggerContactTest, PairReportsEnterOnceAndExitOnceToBothObjects) {
  const PairCase cases[] = {
      {"trigger box, trigger box", {.trigger = true}, {.trigger = true, .rigidbody = true}, true},
      {"trigger box, solid box", {.trigger = true}, {.trigger = false, .rigidbody = true}, true},
      {"solid box, trigger sphere", {.trigger = false}, {.sphere = true, .trigger = true, .rigidbody = true}, true},
      {"trigger sphere, solid sphere", {.sphere = true, .trigger = true}, {.sphere = true, .trigger = false, .rigidbody = true}, true},
      {"solid box, solid box", {.trigger = false}, {.trigger = false, .rigidbody = true}, false},
  };
  for (const PairCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* cell = MakeCollider("cell", c.cell);
    ColliderDef moverDef = c.mover;
    moverDef.position = {-3.0f, 0.0f, 0.0f};
    GameObject* mover = MakeCollider("mover", moverDef);
    EXPECT_EQ(StepAndTake(), Log{});

    mover->transform().SetPosition({0.4f, 0.0f, 0.0f});
    const Log entered = c.reports ? Log{"cell+mover", "mover+cell"} : Log{};
    EXPECT_EQ(StepAndTake(), entered);
    mover->transform().SetPosition({-0.4f, 0.2f, 0.0f});  // still overlapping
    EXPECT_EQ(StepAndTake(3), Log{});

    mover->transform().SetPosition({3.0f, 0.0f, 0.0f});
    const Log exited = c.reports ? Log{"cell-mover", "mover-cell"} : Log{};
    EXPECT_EQ(StepAndTake(), exited);
    EXPECT_EQ(StepAndTake(3), Log{});
    DestroyImmediate(cell);
    DestroyImmediate(mover);
  }
}

TEST_F(TriggerContactTest, PairsWithoutAMovingBodyOrOfOneBodyNeverReport) {
  struct Case {
    const char* name;
    std::function<GameObject*()> build;  // returns the object that is then moved about
  };
  const Case cases[] = {
      {"two overlapping scenery triggers",
       [] {
         GameObject* scenery = GameObject::Create("scenery");
         MakeCollider("a", {.parent = &scenery->transform()});
         MakeCollider("b", {.position = {0.3f, 0.0f, 0.0f}, .parent = &scenery->transform()});
         return scenery;
       }},
      {"two colliders of one Rigidbody",
       [] {
         GameObject* body = GameObject::Create("body");
         body->AddComponent<Rigidbody>();
         MakeCollider("a", {.parent = &body->transform()});
         MakeCollider("b", {.position = {0.3f, 0.0f, 0.0f}, .parent = &body->transform()});
         return body;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* moved = c.build();
    EXPECT_EQ(StepAndTake(2), Log{});
    moved->transform().SetPosition({0.1f, 0.1f, 0.0f});
    EXPECT_EQ(StepAndTake(2), Log{});
    moved->transform().SetPosition({5.0f, 0.0f, 0.0f});
    EXPECT_EQ(StepAndTake(2), Log{});
    DestroyImmediate(moved);
  }
}

TEST_F(TriggerContactTest, SceneryThatMovesResizesOrChangesItsTriggerFlagUpdatesContacts) {
  GameObject* cell = MakeCollider("cell", {.position = {5.0f, 0.0f, 0.0f}});
  MakeCollider("body", {.trigger = false, .rigidbody = true});
  EXPECT_EQ(StepAndTake(), Log{});
  cell->transform().SetPosition({0.3f, 0.0f, 0.0f});
  EXPECT_EQ(StepAndTake(), (Log{"cell+body", "body+cell"}));
  cell->GetComponent<Collider>()->SetIsTrigger(false);  // two solid colliders do not report
  EXPECT_EQ(StepAndTake(), (Log{"cell-body", "body-cell"}));
  cell->GetComponent<Collider>()->SetIsTrigger(true);
  EXPECT_EQ(StepAndTake(), (Log{"cell+body", "body+cell"}));
  cell->transform().SetPosition({5.0f, 0.0f, 0.0f});
  EXPECT_EQ(StepAndTake(), (Log{"cell-body", "body-cell"}));
  cell->GetComponent<BoxCollider>()->SetSize({9.0f, 1.0f, 1.0f});  // grows over the body
  EXPECT_EQ(StepAndTake(), (Log{"cell+body", "body+cell"}));
}

TEST_F(TriggerContactTest, ContactEndedByDisableDeactivationOrDestructionReportsExitOnce) {
  struct Case {
    const char* name;
    std::function<void(GameObject* cell, GameObject* mover)> end;
    std::function<void(GameObject* cell, GameObject* mover)> restore;  // null: nothing comes back
  };
  const Case cases[] = {
      {"mover's collider disabled", [](GameObject*, GameObject* m) { m->GetComponent<Collider>()->SetEnabled(false); },
       [](GameObject*, GameObject* m) { m->GetComponent<Collider>()->SetEnabled(true); }},
      {"cell's collider disabled", [](GameObject* c, GameObject*) { c->GetComponent<Collider>()->SetEnabled(false); },
       [](GameObject* c, GameObject*) { c->GetComponent<Collider>()->SetEnabled(true); }},
      {"mover deactivated", [](GameObject*, GameObject* m) { m->SetActive(false); },
       [](GameObject*, GameObject* m) { m->SetActive(true); }},
      {"cell's parent deactivated", [](GameObject* c, GameObject*) { c->transform().parent()->gameObject().SetActive(false); },
       [](GameObject* c, GameObject*) { c->transform().parent()->gameObject().SetActive(true); }},
      {"mover destroyed", [](GameObject*, GameObject* m) { Destroy(m); }, nullptr},
      {"mover destroyed at once", [](GameObject*, GameObject* m) { DestroyImmediate(m); }, nullptr},
      {"cell destroyed", [](GameObject* c, GameObject*) { Destroy(c); }, nullptr},
      {"cell's parent destroyed at once", [](GameObject* c, GameObject*) { DestroyImmediate(&c->transform().parent()->gameObject()); },
       nullptr},
      {"mover's collider destroyed", [](GameObject*, GameObject* m) { Destroy(m->GetComponent<Collider>()); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ref<GameObject> board = GameObject::Create("board");
    Ref<GameObject> cell = MakeCollider("cell", {.parent = &board->transform()});
    Ref<GameObject> mover = MakeCollider("mover", {.position = {0.2f, 0.0f, 0.0f}, .rigidbody = true});
    ASSERT_EQ(StepAndTake(), (Log{"cell+mover", "mover+cell"}));

    c.end(cell.Get(), mover.Get());
    EXPECT_EQ(StepAndTake(), (Log{"cell-mover", "mover-cell"})) << "both sides hear the exit, even a dying one";
    EXPECT_EQ(StepAndTake(2), Log{});
    if (c.restore) {
      c.restore(cell.Get(), mover.Get());
      EXPECT_EQ(StepAndTake(), (Log{"cell+mover", "mover+cell"}));
    }
    if (cell) DestroyImmediate(cell.Get());
    if (mover) DestroyImmediate(mover.Get());
    if (board) DestroyImmediate(board.Get());
    Contacts().clear();
  }
}

// Moves one object in every fixed sub-step, before the physics pass, as a tween would.
struct Sweep final : Subsystem {
  Ref<GameObject> target;
  Vector3 velocity{0.0f};  // world units per second
  int fixedOrder() const override { return 0; }
  void FixedStep(float dt) override {
    if (GameObject* go = target.Get()) go->transform().Translate(velocity * dt);
  }
};

TEST(TriggerContactSweepTest, FastBoxCrossingARowEntersAndExitsEachCellOnceAtAnyFrameRate) {
  Log expected;
  for (int i = 0; i < 5; ++i) {
    const std::string cell = "cell" + std::to_string(i);
    expected.insert(expected.end(), {cell + "+box", "box+" + cell, cell + "-box", "box-" + cell});
  }
  for (const double fps : {20.0, 60.0, 144.0}) {
    SCOPED_TRACE(fps);
    Contacts().clear();
    WorldOptions options;
    options.fps = fps;
    World world(options);
    for (int i = 0; i < 5; ++i) MakeCollider("cell" + std::to_string(i), {.position = {float(i), 0.0f, 0.0f}, .size = {0.6f, 0.2f, 0.6f}});
    GameObject* box = MakeCollider("box", {.position = {-1.0f, 0.0f, 0.0f}, .size = Vector3(0.2f), .trigger = false, .rigidbody = true});
    // 24 units/s: 1.2 units per frame at 20 fps, more than a cell and its gap (0.8), so a
    // per-frame check would miss cells; a sub-step moves 0.1.
    Sweep& sweep = world.engine().Get<Sweep>();
    sweep.target = box;
    sweep.velocity = {24.0f, 0.0f, 0.0f};
    world.StepSeconds(0.5);
    EXPECT_EQ(Contacts(), expected);
  }
}

TEST_F(TriggerContactTest, ReparentedBlocksKeepTheirContactsCorrect) {
  MakeCollider("cellA", {.size = {0.8f, 0.8f, 2.0f}});
  MakeCollider("cellB", {.position = {2.0f, 0.0f, 0.0f}, .size = {0.8f, 0.8f, 2.0f}});
  GameObject* vehicle = GameObject::Create("vehicle");
  // A block with its own Rigidbody, and one that moves only through the vehicle's; they do
  // not touch each other.
  GameObject* own = MakeCollider("own", {.position = {0.0f, 0.0f, -0.5f}, .size = Vector3(0.5f), .rigidbody = true,
                                         .parent = &vehicle->transform()});
  vehicle->AddComponent<Rigidbody>();
  GameObject* inherited = MakeCollider("inherited", {.position = {0.0f, 0.0f, 0.5f}, .size = Vector3(0.5f),
                                                     .parent = &vehicle->transform()});
  EXPECT_EQ(StepAndTake(), (Log{"cellA+own", "own+cellA", "cellA+inherited", "inherited+cellA"}));

  // Detached with the world pose kept: the vehicle moves away alone.
  own->transform().SetParent(nullptr);
  vehicle->transform().SetPosition({2.0f, 0.0f, 0.0f});
  EXPECT_EQ(StepAndTake(), (Log{"cellA-inherited", "inherited-cellA", "cellB+inherited", "inherited+cellB"}));
  own->transform().SetPosition({2.0f, 0.0f, -0.5f});
  EXPECT_EQ(StepAndTake(), (Log{"cellA-own", "own-cellA", "cellB+own", "own+cellB"}));

  // Reattached: it follows the vehicle again.
  own->transform().SetParent(&vehicle->transform());
  vehicle->transform().SetPosition({0.0f, 0.0f, 0.0f});
  EXPECT_EQ(StepAndTake(), (Log{"cellB-own", "own-cellB", "cellB-inherited", "inherited-cellB", "cellA+own", "own+cellA",
                                "cellA+inherited", "inherited+cellA"}));

  // A block without a Rigidbody of its own becomes scenery when detached, and scenery does
  // not touch scenery; under another moving parent it touches again.
  inherited->transform().SetParent(nullptr);
  EXPECT_EQ(StepAndTake(), (Log{"cellA-inherited", "inherited-cellA"}));
  GameObject* carrier = GameObject::Create("carrier");
  carrier->AddComponent<Rigidbody>();
  inherited->transform().SetParent(&carrier->transform());
  EXPECT_EQ(StepAndTake(), (Log{"cellA+inherited", "inherited+cellA"}));
  // Losing the Rigidbody itself has the same effect.
  Destroy(carrier->GetComponent<Rigidbody>());
  EXPECT_EQ(StepAndTake(2), (Log{"cellA-inherited", "inherited-cellA"}));
  // Its parent going under a moving object makes it move again, though it was not reparented.
  GameObject* trailer = GameObject::Create("trailer");
  trailer->AddComponent<Rigidbody>();
  StepAndTake();
  carrier->transform().SetParent(&trailer->transform());
  EXPECT_EQ(StepAndTake(), (Log{"cellA+inherited", "inherited+cellA"}));
}

TEST_F(TriggerContactTest, MovesAreSeenThroughParentsSharedObjectsRemovalAndRestoring) {
  MakeCollider("cellA", {});
  MakeCollider("cellB", {.position = {3.0f, 0.0f, 0.0f}});
  MakeCollider("cellC", {.position = {0.0f, 0.0f, 3.0f}});
  const Log enterA{"cellA+pair", "pair+cellA"}, exitA{"cellA-pair", "pair-cellA"};
  const Log enterB{"cellB+pair", "pair+cellB"}, exitB{"cellB-pair", "pair-cellB"};
  const auto join = [](std::initializer_list<Log> parts) {
    Log all;
    for (const Log& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  };

  // Two colliders on one object: each reports, and one of them leaving does not stop the other.
  GameObject* pair = GameObject::Create("pair");
  pair->transform().SetPosition({-6.0f, 0.0f, 0.0f});
  pair->AddComponent<Rigidbody>();
  pair->AddComponent<BoxCollider>()->SetIsTrigger(true);
  auto* ball = pair->AddComponent<SphereCollider>();
  ball->SetIsTrigger(true);
  ball->SetRadius(0.5f);
  pair->AddComponent<ContactProbe>();
  EXPECT_EQ(StepAndTake(), Log{});
  pair->transform().SetPosition({0.2f, 0.0f, 0.0f});
  EXPECT_EQ(StepAndTake(), join({enterA, enterA}));
  // Disabled after its object moved in the frame: it leaves at once, the box with the move.
  pair->transform().SetPosition({3.2f, 0.0f, 0.0f});
  ball->SetEnabled(false);
  EXPECT_EQ(StepAndTake(), join({exitA, exitA, enterB}));
  pair->transform().SetPosition({0.2f, 0.0f, 0.0f});
  EXPECT_EQ(StepAndTake(), join({exitB, enterA}));
  // Re-enabled where its object went meanwhile.
  pair->transform().SetPosition({3.2f, 0.0f, 0.0f});
  EXPECT_EQ(StepAndTake(), join({exitA, enterB}));
  ball->SetEnabled(true);
  EXPECT_EQ(StepAndTake(), enterB);

  // A child moved only by its parent, which moves twice in a frame; the pass sees the last pose.
  GameObject* carrier = GameObject::Create("carrier");
  carrier->transform().SetPosition({-6.0f, 0.0f, 0.0f});
  carrier->AddComponent<Rigidbody>();
  GameObject* child = MakeCollider("child", {.position = {-6.0f, 0.0f, 0.0f}, .parent = &carrier->transform()});
  EXPECT_EQ(StepAndTake(), Log{});
  carrier->transform().SetPosition({0.0f, 0.0f, 0.0f});
  EXPECT_EQ(child->transform().position(), Vector3(0.0f));  // read: both clean again
  carrier->transform().SetPosition({0.0f, 0.0f, 3.0f});
  EXPECT_EQ(StepAndTake(), (Log{"cellC+child", "child+cellC"}));
  carrier->transform().SetPosition({0.0f, 0.0f, 0.0f});
  carrier->transform().SetPosition({-6.0f, 0.0f, 0.0f});  // still dirty from the first
  EXPECT_EQ(StepAndTake(), (Log{"cellC-child", "child-cellC"}));

  // Destroyed after it moved in the frame: its exits come at once, and the pass goes on
  // for what else moved.
  pair->transform().SetPosition({-6.0f, 0.0f, 0.0f});
  carrier->transform().SetPosition({0.0f, 0.0f, 0.0f});
  DestroyImmediate(pair);
  EXPECT_EQ(StepAndTake(), join({exitB, exitB, {"cellA+child", "child+cellA"}}));
}

TEST_F(TriggerContactTest, BodiesThatStoppedMoveAgainOrGoWithTheirContactsRight) {
  // A body that stopped a moment ago is kept among the broadphase's moving bodies for a while;
  // its contacts must be the same as for one that stopped long ago, and one removed meanwhile
  // must leave nothing behind.
  MakeCollider("cellA", {});
  MakeCollider("cellB", {.position = {3.0f, 0.0f, 0.0f}});
  GameObject* mover = MakeCollider("mover", {.position = {-6.0f, 0.0f, 0.0f}, .rigidbody = true});
  GameObject* other = MakeCollider("other", {.position = {-6.0f, 0.0f, 3.0f}, .rigidbody = true});
  EXPECT_EQ(StepAndTake(), Log{});
  for (int pause : {1, 3, 120}) {  // frames still: a moment, a few passes, past the keeping
    SCOPED_TRACE(pause);
    mover->transform().SetPosition({0.2f, 0.0f, 0.0f});
    EXPECT_EQ(StepAndTake(), (Log{"cellA+mover", "mover+cellA"}));
    EXPECT_EQ(StepAndTake(pause), Log{});
    mover->transform().SetPosition({3.2f, 0.0f, 0.0f});
    EXPECT_EQ(StepAndTake(), (Log{"cellA-mover", "mover-cellA", "cellB+mover", "mover+cellB"}));
    EXPECT_EQ(StepAndTake(pause), Log{});
    mover->transform().SetPosition({-6.0f, 0.0f, 0.0f});
    EXPECT_EQ(StepAndTake(), (Log{"cellB-mover", "mover-cellB"}));
  }
  // Rebuilt (its trigger flag changed) and destroyed while kept, then the passes go on.
  other->transform().SetPosition({3.0f, 0.0f, 0.2f});
  EXPECT_EQ(StepAndTake(), (Log{"cellB+other", "other+cellB"}));
  other->GetComponent<BoxCollider>()->SetIsTrigger(false);
  EXPECT_EQ(StepAndTake(2), Log{});
  DestroyImmediate(other);
  EXPECT_EQ(StepAndTake(), (Log{"cellB-other", "other-cellB"}));
  mover->transform().SetPosition({0.0f, 0.0f, 0.0f});
  EXPECT_EQ(StepAndTake(3), (Log{"cellA+mover", "mover+cellA"}));
}

TEST_F(TriggerContactTest, ContactsOfOnePassComeExitsFirstThenByInstanceIds) {
  // Created out of spatial order, so id order and position order differ.
  for (const int x : {3, 0, 5, 1, 4, 2}) {
    MakeCollider("cell" + std::to_string(x), {.position = {float(x), 0.0f, 0.0f}, .size = Vector3(0.5f)});
  }
  GameObject* wide = MakeCollider("wide", {.position = {2.5f, 0.0f, 0.0f}, .size = {6.0f, 0.5f, 0.5f}, .rigidbody = true});
  Log entered;
  for (const char* cell : {"cell3", "cell0", "cell5", "cell1", "cell4", "cell2"}) {
    entered.insert(entered.end(), {std::string(cell) + "+wide", std::string("wide+") + cell});
  }
  EXPECT_EQ(StepAndTake(), entered);
  DestroyImmediate(wide);
  Contacts().clear();

  // One step takes a box off cell3 and onto cell0: the exit comes first although the
  // enter's pair has the lower ids.
  GameObject* box = MakeCollider("box", {.position = {3.0f, 0.0f, 0.0f}, .size = Vector3(0.5f), .rigidbody = true});
  EXPECT_EQ(StepAndTake(), (Log{"cell3+box", "box+cell3"}));
  box->transform().SetPosition({0.0f, 0.0f, 0.0f});
  EXPECT_EQ(StepAndTake(), (Log{"cell3-box", "box-cell3", "cell0+box", "box+cell0"}));
}

// Disables the other collider as soon as it enters.
class DisableOnEnter : public Component {
 public:
  void OnTriggerEnter(Collider& other) override { other.SetEnabled(false); }
};

TEST_F(TriggerContactTest, ExitCausedInsideACallbackIsDeliveredAfterTheEnter) {
  GameObject* cell = GameObject::Create("cell");
  cell->AddComponent<BoxCollider>()->SetIsTrigger(true);
  cell->AddComponent<DisableOnEnter>();
  cell->AddComponent<ContactProbe>();
  MakeCollider("mover", {.position = {0.2f, 0.0f, 0.0f}, .rigidbody = true});
  EXPECT_EQ(StepAndTake(), (Log{"cell+mover", "mover+cell", "cell-mover", "mover-cell"}));
  EXPECT_EQ(StepAndTake(2), Log{});
}


// A scripted drive: `frames` frames whose steps go evenly from `from` to `to`, or, with
// `jump`, one frame that lands on `to` and then `frames` still ones.
struct Leg {
  int frames;
  Vector3 from;
  Vector3 to;
  bool jump = false;
};

// Whether a mover of half extents `half` (a ball when `ball`, radius half.x) at `at` touches a
// cell cube of half side `cell` at `cellAt`; nullopt within `slack` of the boundary.
std::optional<bool> Overlaps(const Vector3& at, const Vector3& half, bool ball, const Vector3& cellAt, float cell, float slack) {
  const Vector3 gap = glm::abs(at - cellAt) - Vector3(cell);
  float distance = 0.0f;
  if (ball) {
    distance = glm::length(glm::max(gap, Vector3(0.0f))) - half.x;
  } else {
    distance = std::max({gap.x - half.x, gap.y - half.y, gap.z - half.z});
  }
  if (std::abs(distance) < slack) return std::nullopt;
  return distance < 0.0f;
}

TEST_F(TriggerContactTest, FastBodiesThatTurnReverseJumpAndStopTouchExactlyWhatTheyOverlap) {
  // A ball and a box drive over a board of cell cubes, speeding up to well over a cell a
  // frame, turning, backing, jumping and stopping; after every frame the contacts reported so
  // far are exactly the cells each body overlaps.
  constexpr int CELLS = 6;
  constexpr float CELL = 0.08f;
  for (int z = 0; z < CELLS; ++z) {
    for (int x = 0; x < CELLS; ++x) {
      MakeCollider("c" + std::to_string(x) + "_" + std::to_string(z), {.position = {float(x), 0.0f, float(z)}, .size = Vector3(2 * CELL)});
    }
  }
  struct Mover {
    const char* name;
    Vector3 half;
    bool ball;
    Vector3 offset;  // from the scripted path
    GameObject* object = nullptr;
  };
  Mover movers[] = {
      {"ball", Vector3(0.42f), true, {0.3f, 0.0f, 0.0f}},
      {"box", Vector3(0.3f, 0.2f, 0.45f), false, {1.6f, 0.1f, -0.2f}},
  };
  const Leg legs[] = {
      {24, {0.0f, 0.0f, 0.02f}, {0.0f, 0.0f, 0.4f}},     // speeds up along a lane
      {6, {0.0f, 0.0f, 0.4f}, {0.0f, 0.0f, 0.05f}},      // slows down
      {12, {0.15f, 0.0f, 0.05f}, {0.35f, 0.0f, 0.3f}},  // turns off and drives diagonally
      {10, {-0.02f, 0.0f, -0.5f}, {-0.3f, 0.0f, -0.1f}},  // backs away fast
      {8, Vector3(0.0f), {3.7f, 0.0f, 4.6f}, true},     // jumps, then stands
      {14, {0.0f, 0.0f, -1.3f}, {-0.05f, 0.0f, 0.0f}},   // leaves at more than a cell a frame
  };
  for (Mover& m : movers) {
    m.object = MakeCollider(m.name, {.position = m.offset + Vector3(0.0f, 0.0f, -1.0f), .size = 2.0f * m.half, .sphere = m.ball,
                                     .trigger = m.ball, .rigidbody = true});
  }
  EXPECT_EQ(StepAndTake(), Log{});

  std::set<std::string> touching;  // "mover cell" from the mover's own reports
  Vector3 path{0.0f, 0.0f, -1.0f};
  int checked = 0;
  for (const Leg& leg : legs) {
    for (int f = 0; f <= leg.frames; ++f) {
      if (leg.jump) {
        if (f == 0) path = leg.to;
      } else if (f > 0) {
        const float t = leg.frames == 1 ? 1.0f : static_cast<float>(f - 1) / static_cast<float>(leg.frames - 1);
        path += glm::mix(leg.from, leg.to, t);
      } else {
        continue;
      }
      for (Mover& m : movers) m.object->transform().SetPosition(m.offset + path);
      for (const std::string& entry : StepAndTake()) {
        const auto sign = entry.find_first_of("+-");
        const std::string receiver = entry.substr(0, sign);
        if (receiver != "ball" && receiver != "box") continue;
        const std::string pair = receiver + " " + entry.substr(sign + 1);
        if (entry[sign] == '+') {
          EXPECT_TRUE(touching.insert(pair).second) << "entered twice: " << pair;
        } else {
          EXPECT_EQ(touching.erase(pair), 1u) << "left without entering: " << pair;
        }
      }
      for (const Mover& m : movers) {
        for (int z = 0; z < CELLS; ++z) {
          for (int x = 0; x < CELLS; ++x) {
            const std::string pair = std::string(m.name) + " c" + std::to_string(x) + "_" + std::to_string(z);
            const auto expected = Overlaps(m.offset + path, m.half, m.ball, {float(x), 0.0f, float(z)}, CELL, 1e-3f);
            if (!expected) continue;
            ++checked;
            EXPECT_EQ(touching.count(pair) == 1, *expected) << pair << " at " << path.x << ", " << path.z;
          }
        }
      }
    }
  }
  EXPECT_GT(checked, 4000);
}

}  // namespace
}  // namespace engine::testing
