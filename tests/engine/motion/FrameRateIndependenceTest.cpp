// Tween-driven motion and the physics pass advance together in fixed sub-steps, so where a
// moving box stops and which triggers it entered do not depend on the frame rate.
#include "engine/core/GameObject.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/tween/Tweens.hpp"
#include "tests/support/World.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace engine::testing {
namespace {

// Stops its object's tween when it touches the wall; records the cells it entered.
struct Mover : Component {
  Tween tween;
  std::set<std::string> entered;
  bool stopped = false;
  void OnTriggerEnter(Collider& other) override {
    if (other.CompareTag("Wall")) {
      stopped = true;
      tween.Kill();
    } else {
      entered.insert(other.name());
    }
  }
};

struct Outcome {
  float stopX;
  std::set<std::string> entered;
};

Outcome Drive(double fps, bool hitch) {
  World world({.fps = fps, .dataDir = {}});
  for (int i = 0; i < 8; ++i) {
    auto* cell = GameObject::Create("cell" + std::to_string(i));
    cell->transform().SetPosition({static_cast<float>(i), 0, 0});
    cell->AddComponent<BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
    cell->GetComponent<BoxCollider>()->SetIsTrigger(true);
  }
  auto* wall = GameObject::Create("wall");
  wall->SetTag("Wall");
  wall->transform().SetPosition({6.3f, 0, 0});
  wall->AddComponent<BoxCollider>()->SetSize({0.2f, 2, 2});

  auto* box = GameObject::Create("box");
  box->AddComponent<Rigidbody>();
  auto* collider = box->AddComponent<BoxCollider>();
  collider->SetIsTrigger(true);
  collider->SetSize({0.8f, 0.8f, 0.8f});
  auto* mover = box->AddComponent<Mover>();
  world.Step();
  // 12 units per second, eased: it reaches the wall at full speed, hard to catch per frame.
  mover->tween = Tweens::Move(box->transform(), {10, 0, 0},
                              TweenDef{.duration = 12.0f, .ease = Ease::InOutSine, .speedBased = true});
  int frames = 0;
  while (!mover->stopped && frames < 2000) {
    if (hitch && frames == 5) world.platform().SetNextFrameDelta(0.1);
    world.Step();
    ++frames;
  }
  EXPECT_TRUE(mover->stopped) << fps << " fps";
  return {box->transform().position().x, mover->entered};
}

TEST(FrameRateIndependence, BoxStopsAtTheSamePlaceWithTheSameTriggersAtAnyFrameRate) {
  const Outcome reference = Drive(60.0, false);
  EXPECT_GT(reference.stopX, 5.0f);
  EXPECT_LT(reference.stopX, 6.3f);
  EXPECT_EQ(reference.entered.size(), 7u) << "the box reaches cell 6 (at 5.5) before the wall (at 5.8)";
  struct Case {
    double fps;
    bool hitch;
  };
  for (const Case c : {Case{20, false}, Case{30, false}, Case{144, false}, Case{60, true}, Case{144, true}}) {
    const Outcome o = Drive(c.fps, c.hitch);
    EXPECT_NEAR(o.stopX, reference.stopX, 0.01f) << c.fps << " fps, hitch " << c.hitch;
    EXPECT_EQ(o.entered, reference.entered) << c.fps << " fps, hitch " << c.hitch;
  }
}

}  // namespace
}  // namespace engine::testing
