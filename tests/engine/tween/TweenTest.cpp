// Single tweens on a real engine: timing, speed, loops, delay, time scale, kill and complete,
// targets that die, awaiting, and the transform tweens with their shortest-way rotation.
#include "engine/core/GameObject.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/Time.hpp"
#include "engine/tween/Tweens.hpp"
#include "tests/support/World.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace engine::testing {
namespace {

// An empty component, there only so that a test has something to start routines on.
struct Host : Component {};

struct WorldBase {
  World world;  // 60 fps: one frame is four fixed sub-steps
};

// Bases are built before members, so the world from WorldBase already exists when the member
// initialisers below create the box in it. It is also destroyed after them.
class Tweening : public WorldBase, public ::testing::Test {
 protected:
  // The time scale is set through static functions, so a test that changes it could otherwise hand
  // its value on to the next one.
  ~Tweening() override { Time::SetTimeScale(1.0f); }

  GameObject* box = GameObject::Create("box");
  // Initialised from box, so it has to stay declared after it. The test that destroys the box must
  // not use either of them afterwards.
  Transform& transform = box->transform();
  float value = 0.0f;

  // Every tween made here reads and writes the one field value, so two of them running together
  // overwrite each other's result. The lambdas name no target object, which is why a test that
  // wants to kill such a tween by key gives it an id.
  Tween FloatTween(float end, TweenDef def) {
    return Tweens::To([this] { return value; }, [this](float v) { value = v; }, end, def);
  }
  // Frames until the tween is no longer active.
  int FramesToFinish(const Tween& tween, int limit = 1000) {
    // A tween that never ends returns the limit, which fails the caller's comparison instead of
    // hanging the test. One that is already inactive returns 0.
    int frames = 0;
    while (tween.IsActive() && frames < limit) {
      world.Step();
      ++frames;
    }
    return frames;
  }
};

// A tolerance of 0 demands exact equality, which the tests use for end values and for values that
// must not have moved.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(Tweening, MoveReadsItsStartWhenItStartsAndEndsOnTime) {
  Tween move =
      Tweens::Move(transform, {4, 0, 0}, TweenDef{.duration = 0.25f, .ease = Ease::Linear});
  transform.SetPosition({2, 0, 0});  // before the first update: the tween starts from here
  // Six of 15 frames is 0.4 of the way from 2 to 4, so 2.8. A start taken at creation, at 0, would
  // give 1.6.
  world.Step(6);                     // 0.1 s
  ExpectNear(transform.position(), {2.8f, 0, 0});
  // Frame 14 is at 0.233 s and still running; frame 15 reaches 0.25 s and has to end the tween.
  world.Step(8);
  EXPECT_TRUE(move.IsActive());
  world.Step();
  EXPECT_FALSE(move.IsActive());
  ExpectNear(transform.position(), {4, 0, 0}, 0.0f);
}

TEST_F(Tweening, SpeedBasedDurationIsTheChangeOverTheSpeed) {
  double progress = 0.25;
  Tween a =
      Tweens::To([&progress] { return progress; }, [&progress](double p) { progress = p; }, 1.0,
                 TweenDef{.duration = 1.5f, .ease = Ease::InOutSine, .speedBased = true});
  transform.SetPosition({1, 2, 0});
  Tween b = Tweens::Move(transform, {4, 6, 0}, TweenDef{.duration = 10.0f, .speedBased = true});
  // The start value is read when the tween starts, so a frame has to run before the durations
  // derived from it can be checked.
  world.Step();
  EXPECT_FLOAT_EQ(a.Duration(), 0.5f);  // |1 - 0.25| / 1.5
  EXPECT_FLOAT_EQ(b.Duration(), 0.5f);  // length (3, 4) / 10
  EXPECT_EQ(FramesToFinish(a), 29);     // 30 frames of 1/60 s in all
  EXPECT_FALSE(b.IsActive());
  EXPECT_EQ(progress, 1.0);
}

TEST_F(Tweening, LoopsRestartOrGoBackAndForth) {
  struct Case {
    LoopType type;
    float intoSecondLoop;  // 0.1 s into the second loop
    float atEnd;
  };
  // InQuad: a restart reads the curve at 0.2 again, a yo-yo reads it backwards from 0.8.
  for (const Case& c : {Case{LoopType::Restart, 0.04f, 1.0f}, Case{LoopType::Yoyo, 0.64f, 0.0f}}) {
    // The getter supplies the start value, so the 1 left behind by the restart case must be
    // cleared before the next case.
    value = 0.0f;
    int completions = 0;
    Tween t =
        FloatTween(1.0f, {.duration = 0.5f, .ease = Ease::InQuad, .loops = 2, .loopType = c.type})
            .OnComplete([&completions] { ++completions; });
    world.Step(15);
    EXPECT_NEAR(value, 0.25f, 1e-5f);
    // Frame 36 is 0.6 s, a fifth of the way into the second loop: 0.2^2 = 0.04 on a restart, 0.8^2
    // = 0.64 on the way back.
    world.Step(21);
    EXPECT_NEAR(value, c.intoSecondLoop, 1e-5f) << static_cast<int>(c.type);
    world.Step(24);
    EXPECT_EQ(value, c.atEnd);
    EXPECT_FALSE(t.IsActive());
    // The callback belongs to the whole tween and does not fire at the end of each loop.
    EXPECT_EQ(completions, 1);
  }
}

TEST_F(Tweening, InfiniteLoopsRunUntilCompletedAtTheEndOfTheCurrentLoop) {
  Tween t = FloatTween(1.0f, {.duration = 0.5f,
                              .ease = Ease::Linear,
                              .loops = kInfiniteLoops,
                              .loopType = LoopType::Yoyo});
  // 315 frames are 5.25 s. Ten loops are done, so the eleventh runs forward and its end value is
  // 1.
  world.Step(60 * 5 + 15);  // 10.5 loops: in a forward loop, halfway
  EXPECT_TRUE(t.IsActive());
  EXPECT_NEAR(value, 0.5f, 1e-4f);
  t.Complete();
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(value, 1.0f);
}

TEST_F(Tweening, DelayHoldsTheStartAndOnStartFiresWhenItEnds) {
  int startFrame = -1;
  Tween t = Tweens::LocalMove(transform, {1, 0, 0}, TweenDef{.duration = 0.25f, .delay = 0.5f})
                .OnStart([&startFrame] { startFrame = static_cast<int>(Time::frameCount()); });
  world.Step(20);
  transform.SetLocalPosition({0, 3, 0});  // moved during the delay: the tween starts from here
  // These frames bring the count to 29, one short of the 0.5 s delay, so OnStart must not have
  // fired yet.
  world.Step(9);
  EXPECT_EQ(startFrame, -1);
  ExpectNear(transform.localPosition(), {0, 3, 0}, 0.0f);
  world.Step();
  EXPECT_EQ(startFrame, 30);
  // The delay is not taken out of the duration: the full 0.25 s, 15 frames, follows after frame
  // 30.
  EXPECT_EQ(FramesToFinish(t), 15);
  ExpectNear(transform.localPosition(), {1, 0, 0}, 0.0f);
}

TEST_F(Tweening, GameTimeTweensFollowTheTimeScaleAndRealtimeOnesDoNot) {
  float scaled = 0.0f;
  float frame = 0.0f;
  float realtime = 0.0f;
  const TweenDef def{.duration = 0.5f, .ease = Ease::Linear};
  // The returned handle is dropped here and the tween runs on without it.
  Tweens::To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, def);
  Tweens::To([&] { return frame; }, [&](float v) { frame = v; }, 1.0f, def)
      .SetUpdate(UpdateType::Frame);
  Tween real = Tweens::To([&] { return realtime; }, [&](float v) { realtime = v; }, 1.0f, def)
                   .SetUpdate(true);
  Time::SetTimeScale(0.5f);
  // 15 frames are 0.25 s of real time but 0.125 s of game time, a quarter of the 0.5 s duration.
  world.Step(15);
  EXPECT_NEAR(scaled, 0.25f, 1e-5f);
  EXPECT_NEAR(frame, 0.25f, 1e-5f);
  EXPECT_NEAR(realtime, 0.5f, 1e-5f);
  Time::SetTimeScale(0.0f);
  // With the scale at 0 the game-time tweens stand still, while the realtime one gets its second
  // 0.25 s and finishes.
  world.Step(15);
  EXPECT_NEAR(scaled, 0.25f, 1e-5f);
  EXPECT_NEAR(frame, 0.25f, 1e-5f);
  EXPECT_EQ(realtime, 1.0f);
  EXPECT_FALSE(real.IsActive());
}

TEST_F(Tweening, FixedTweensMoveBeforeUpdateAndFrameTweensAfter) {
  struct Probe : Component {
    Transform* watched = nullptr;
    std::vector<float> seen;
    void Update() override { seen.push_back(watched->position().x); }
  };
  auto* probe = GameObject::Create("probe")->AddComponent<Probe>();
  probe->watched = &transform;
  auto* other = GameObject::Create("other");
  Tweens::Move(transform, {1, 0, 0}, TweenDef{.duration = 1.0f, .ease = Ease::Linear});
  Tweens::Move(other->transform(), {1, 0, 0}, TweenDef{.duration = 1.0f, .ease = Ease::Linear})
      .SetUpdate(UpdateType::Frame);
  world.Step(2);
  // Update sees the fixed tween already advanced by this frame's sub-steps.
  ASSERT_EQ(probe->seen.size(), 2u);
  // One unit per second over four sub-steps of 1/240 s is 1/60. A value of 0 would mean that
  // Update ran ahead of the fixed tweens.
  EXPECT_NEAR(probe->seen[0], 1.0f / 60.0f, 1e-5f);
  EXPECT_NEAR(other->transform().position().x, 2.0f / 60.0f, 1e-5f);
}

// Reads a transform in every fixed sub-step after the tweens, where physics will.
struct SubStepProbe : Subsystem {
  // Must be set before the world is stepped, since FixedStep uses it without a check.
  Transform* watched = nullptr;
  std::vector<float> seen;
  void FixedStep(float) override { seen.push_back(watched->position().x); }
  // This places the probe behind the tweens. Run ahead of them, it would record the position left
  // by the previous sub-step.
  int fixedOrder() const override { return 100; }
};

TEST(TweenFrameRate, EverySubStepSeesTheSamePositionAtAnyFrameRate) {
  std::vector<std::vector<float>> runs;
  // The two rates divide the same sub-steps very differently: 12 in each frame at 20 fps, and one
  // or two in a frame at 144 fps.
  for (double fps : {20.0, 144.0}) {
    WorldOptions options;
    options.fps = fps;
    World world(options);
    GameObject* go = GameObject::Create("mover");
    Tweens::Move(go->transform(), {1, 0, 0}, TweenDef{.duration = 0.8f, .ease = Ease::InOutSine});
    auto& probe = world.engine().Get<SubStepProbe>();
    probe.watched = &go->transform();
    world.StepSeconds(1.0);
    // The samples are copied out because the world, and the probe with it, goes away at the end of
    // this iteration.
    runs.push_back(probe.seen);
  }
  // One second should give about 240 sub-steps. The assertions stop the test here if there are
  // fewer than the 200 that the loop below indexes.
  ASSERT_GE(runs[0].size(), 200u);
  ASSERT_GE(runs[1].size(), 200u);
  for (std::size_t i = 0; i < 200; ++i) ASSERT_EQ(runs[0][i], runs[1][i]) << "sub-step " << i;
  // The move ends after 0.8 * 240 = 192 sub-steps, so sample 199 shows it resting exactly on its
  // end value.
  EXPECT_EQ(runs[0][199], 1.0f);
}

TEST_F(Tweening, KillFiresOnCompleteOnlyWhenAskedToComplete) {
  for (bool complete : {false, true}) {
    value = 0.0f;
    std::vector<std::string> calls;
    Tween t = FloatTween(1.0f, {.duration = 1.0f, .ease = Ease::Linear})
                  .OnComplete([&calls] { calls.push_back("complete"); })
                  .OnKill([&calls] { calls.push_back("kill"); });
    world.Step(30);
    t.Kill(complete);
    EXPECT_FALSE(t.IsActive());
    EXPECT_NEAR(value, complete ? 1.0f : 0.5f, 1e-5f);
    // When the kill also completes the tween, OnComplete comes before OnKill.
    EXPECT_EQ(calls, complete ? (std::vector<std::string>{"complete", "kill"})
                              : (std::vector<std::string>{"kill"}));
    // Together with the first 30 frames this passes the 1 s end, so a tween that was still alive
    // would have moved the value.
    world.Step(60);
    EXPECT_NEAR(value, complete ? 1.0f : 0.5f, 1e-5f);  // nothing runs after the kill
    t.Kill(true);                                       // a dead handle does nothing
    EXPECT_EQ(calls.size(), complete ? 2u : 1u);
  }
}

TEST_F(Tweening, CallbacksMayKillTheirOwnTweenAndStartNewOnes) {
  int updates = 0;
  Tween second;
  Tween first = FloatTween(1.0f, {.duration = 0.5f});
  // The callback reaches its own tween through the handle it captured by reference, and both the
  // kill and the new tween happen in the middle of a pass.
  first.OnUpdate([&] {
    if (++updates == 3) {
      first.Kill();
      second = Tweens::Move(transform, {1, 0, 0}, 0.1f);
    }
  });
  // Two frames are eight sub-steps. The kill at the third has to stop the callback at once, so the
  // count stays at 3.
  world.Step(2);
  EXPECT_FALSE(first.IsActive());
  EXPECT_EQ(updates, 3);
  EXPECT_TRUE(second.IsActive());
  world.Step(10);
  ExpectNear(transform.position(), {1, 0, 0}, 0.0f);

  // Completing from OnUpdate runs OnUpdate once more at the end, and completes only once.
  int completions = 0;
  Tween third = FloatTween(2.0f, {.duration = 0.5f});
  // The extra OnUpdate calls Kill(true) again from inside the first call. That inner call must not
  // complete the tween a second time, or the two would go on calling each other.
  third.OnUpdate([&third] { third.Kill(true); }).OnComplete([&completions] { ++completions; });
  world.Step();
  EXPECT_FALSE(third.IsActive());
  EXPECT_EQ(value, 2.0f);
  EXPECT_EQ(completions, 1);
}

TEST_F(Tweening, KillByTargetOrIdStopsOnlyThoseTweens) {
  auto* other = GameObject::Create("other");
  Tween move = Tweens::Move(transform, {1, 0, 0}, 1.0f);
  Tween scale = Tweens::Scale(transform, {2, 2, 2}, 1.0f);
  Tween elsewhere = Tweens::Move(other->transform(), {1, 0, 0}, 1.0f);
  // This tween carries the box's instance id but not the transform as its target, so the kill by
  // target below counts two and leaves it running.
  Tween tagged = FloatTween(1.0f, {.duration = 1.0f}).SetId(box->GetInstanceID());
  world.Step(10);
  EXPECT_TRUE(Tweens::IsTweening(transform));
  EXPECT_EQ(Tweens::Kill(transform, true), 2);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(scale.IsActive());
  ExpectNear(transform.position(), {1, 0, 0}, 0.0f);  // completed
  ExpectNear(transform.localScale(), {2, 2, 2}, 0.0f);
  EXPECT_FALSE(Tweens::IsTweening(transform));
  EXPECT_TRUE(elsewhere.IsActive());
  EXPECT_EQ(Tweens::KillById(box->GetInstanceID()), 1);
  EXPECT_FALSE(tagged.IsActive());
  EXPECT_TRUE(elsewhere.IsActive());
}

TEST_F(Tweening, ATweenWhoseTargetIsDestroyedStops) {
  struct Holder : Component {
    float progress = 0.0f;
  };
  auto* holder = GameObject::Create("holder")->AddComponent<Holder>();
  int setterCalls = 0;
  // The lambdas hold a plain pointer to the component. SetTarget ties the tween to that
  // component's life, so the setter is no longer called once it is destroyed. This local hides the
  // fixture's field of the same name.
  Tween value = Tweens::To([holder] { return holder->progress; },
                           [holder, &setterCalls](float v) {
                             holder->progress = v;
                             ++setterCalls;
                           },
                           1.0f, 1.0f)
                    .SetTarget(*holder);
  bool killed = false;
  Tween move = Tweens::Move(transform, {5, 0, 0}, 1.0f).OnKill([&killed] { killed = true; });
  world.Step(10);
  // The two targets go by different routes, Destroy for the box and DestroyImmediate for the
  // component, and either one has to end the tween. OnKill must fire for a tween that ends this
  // way.
  Destroy(box);
  DestroyImmediate(holder);
  const int callsBefore = setterCalls;
  world.Step(30);
  EXPECT_FALSE(move.IsActive());
  EXPECT_TRUE(killed);
  EXPECT_FALSE(value.IsActive());
  EXPECT_EQ(setterCalls, callsBefore);
}

// One pass eases its tweens curve by curve; each must still follow its own curve and shape,
// whatever its neighbours in the pass use.
TEST_F(Tweening, TweensOfManyCurvesInOnePassEachFollowTheirOwn) {
  // The list mixes equal neighbours, a curve that comes back after others, and pairs with the same
  // curve but different shapes. Grouping by curve alone would give the second OutBack the first
  // one's overshoot.
  const struct {
    Ease ease;
    EaseShape shape;
  } curves[] = {
      {Ease::InOutSine, {}}, {Ease::InOutSine, {}}, {Ease::OutBack, {}},
      {Ease::OutBack, {.overshoot = 3.0f}}, {Ease::Linear, {}}, {Ease::InOutSine, {}},
      {Ease::OutElastic, {.amplitude = 2.0f}}, {Ease::OutElastic, {}},
  };
  std::vector<Transform*> moved;
  for (const auto& curve : curves) {
    Transform& t = GameObject::Create("mover")->transform();
    Tweens::Move(t, {10, 0, 0}, TweenDef{.duration = 1.0f, .ease = curve.ease, .easeShape = curve.shape});
    moved.push_back(&t);
  }
  world.Step(24);  // 0.4 s
  for (std::size_t i = 0; i < moved.size(); ++i) {
    SCOPED_TRACE(i);
    // Evaluate serves as the reference, so this checks that each tween gets its own curve and
    // shape, not the curve formulas themselves.
    EXPECT_NEAR(moved[i]->position().x, 10.0f * Evaluate(curves[i].ease, 0.4f, curves[i].shape),
                1e-4f);
  }
}

// What a callback does at an earlier turn of a pass counts at the later tweens' turns in
// that same pass.
TEST_F(Tweening, ACallbackEarlierInThePassCountsForTheTweensAfterIt) {
  GameObject* doomed = GameObject::Create("doomed");
  Transform& eased = GameObject::Create("eased")->transform();
  Transform& paused = GameObject::Create("paused")->transform();
  bool doomedKilled = false;
  // These handles are declared ahead of the callback that captures them by reference, and are
  // assigned before the eighth pass uses them.
  Tween reEased;
  Tween pausing;
  int passes = 0;
  // Created before the others, this tween has its turn first in a pass, so what its callback does
  // can still affect theirs.
  Tween first = FloatTween(1.0f, {.duration = 1.0f}).OnUpdate([&] {
    if (++passes == 8) {
      DestroyImmediate(doomed);
      reEased.SetEase(Ease::Linear);
      pausing.Pause();
    }
  });
  Tweens::Move(doomed->transform(), {5, 0, 0}, 1.0f).OnKill([&] { doomedKilled = true; });
  reEased = Tweens::Move(eased, {10, 0, 0}, TweenDef{.duration = 1.0f, .ease = Ease::InQuad});
  pausing = Tweens::Move(paused, {10, 0, 0}, TweenDef{.duration = 1.0f, .ease = Ease::Linear});
  world.Step(1);
  const float pausedAt = paused.position().x;
  world.Step(1);  // the eighth fixed step of the first tween
  EXPECT_TRUE(doomedKilled);
  // The new curve already applies in this pass: linear gives 10 * 8/240 = 0.333, where InQuad
  // would give about 0.011.
  EXPECT_NEAR(eased.position().x, 10.0f * 8.0f / 240.0f, 1e-4f);
  // Passes five to seven still move it, three sub-steps in all; the pause set in the eighth takes
  // effect before its turn.
  EXPECT_FLOAT_EQ(paused.position().x, pausedAt + 10.0f * 3.0f / 240.0f);
  EXPECT_TRUE(first.IsActive());
}

TEST_F(Tweening, OnUpdateCanBeReplacedOrClearedAndIsNotLeftToTheNextTweenOfItsRecord) {
  int first = 0;
  int second = 0;
  Tween tween = FloatTween(1.0f, {.duration = 1.0f}).OnUpdate([&first] { ++first; });
  world.Step();
  // OnUpdate fires once per fixed sub-step, four times in a 60 fps frame.
  EXPECT_EQ(first, 4);
  tween.OnUpdate([&second] { ++second; });
  world.Step();
  EXPECT_EQ(first, 4);
  EXPECT_EQ(second, 4);
  tween.OnUpdate({});
  world.Step();
  EXPECT_EQ(second, 4);
  // The callback is set again just before the kill, so the record is given up with one still in
  // place. The next tween sets none, and the counter must not move while it runs.
  tween.OnUpdate([&second] { ++second; }).Kill();
  world.Step();
  Tween next = FloatTween(2.0f, {.duration = 1.0f});
  world.Step();
  EXPECT_TRUE(next.IsActive());
  EXPECT_EQ(second, 4);
}

// The handle is taken by value because the routine outlives the call that starts it. The log is a
// reference, so it has to outlive the routine.
Routine AwaitTween(Tween tween, std::vector<std::string>& log) {
  co_await tween.WaitForCompletion();
  log.push_back("resumed@" + std::to_string(Time::frameCount()));
}

TEST_F(Tweening, AwaitingRoutinesResumeWhenTheTweenCompletesOrIsKilled) {
  auto* host = box->AddComponent<Host>();
  std::vector<std::string> log;
  Tween completes = Tweens::LocalMove(transform, {1, 0, 0}, 0.25f);
  Tween killed = FloatTween(1.0f, {.duration = 10.0f});
  host->StartRoutine(AwaitTween(completes, log));
  host->StartRoutine(AwaitTween(killed, log));
  world.Step(15);
  EXPECT_EQ(log, (std::vector<std::string>{"resumed@15"}));
  // Killed between frames 15 and 16, so the waiting routine resumes in the next frame, 16.
  killed.Kill();
  world.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"resumed@15", "resumed@16"}));
  // Awaiting a tween that is already gone ends at the next check.
  host->StartRoutine(AwaitTween(killed, log));
  world.Step();
  EXPECT_EQ(log.back(), "resumed@17");
}

TEST_F(Tweening, RotationTurnsEachAxisTheShortestWay) {
  transform.SetLocalEulerAngles({0, 0, 350});
  Tweens::LocalRotate(transform, {0, 0, 10}, TweenDef{.duration = 0.5f, .ease = Ease::Linear});
  // Angles may read as 359 or as 1 on either side of zero; both count as 1 degree away.
  auto distanceFromZero = [](float angle) { return std::min(angle, 360.0f - angle); };
  float nearest = 360.0f;
  for (int i = 0; i < 30; ++i) {
    world.Step();
    const float z = transform.localEulerAngles().z;
    // The short way from 350 to 10 stays within 10 degrees of zero throughout. The long way would
    // pass 180.
    EXPECT_LE(distanceFromZero(z), 10.0f + 1e-3f) << "frame " << i << " at " << z;
    nearest = std::min(nearest, distanceFromZero(z));
  }
  EXPECT_LT(nearest, 0.5f);
  EXPECT_NEAR(transform.localEulerAngles().z, 10.0f, 1e-3f);

  // World rotation under a turned parent, about y: 200 to 160 goes down through 180.
  auto* parent = GameObject::Create("parent");
  // Under this parent the local angle differs from the world angle by 90 degrees, so easing local
  // angles towards 160 would miss the values checked below.
  parent->transform().SetRotation(Euler(0, 90, 0));
  transform.SetParent(&parent->transform());
  transform.SetRotation(Euler(0, 200, 0));
  Tweens::Rotate(transform, {0, 160, 0}, TweenDef{.duration = 0.5f, .ease = Ease::Linear});
  world.Step(15);
  EXPECT_NEAR(transform.eulerAngles().y, 180.0f, 1e-2f);
  world.Step(15);
  EXPECT_NEAR(transform.eulerAngles().y, 160.0f, 1e-2f);
}

// A rotation tween turns only the axes that change at each step; every step must still be
// the rotation of its interpolated Euler angles, for one axis or several, past 180 degrees
// of a full turn, with overshoot and backwards.
TEST_F(Tweening, RotationStepsAreTheRotationOfTheirInterpolatedAngles) {
  const struct {
    Vector3 start;
    Vector3 target;
    TweenDef def;
  } cases[] = {
      {{0, 0, 350}, {0, 0, 10}, {.duration = 0.3f, .ease = Ease::Linear}},
      {{10, 20, 30}, {200, 300, 100}, {.duration = 0.3f, .ease = Ease::InOutSine}},
      {{0, 0, 0}, {0, 170, 175}, {.duration = 0.3f, .ease = Ease::OutBack, .easeShape = {.overshoot = 3.0f}}},
      {{40, 0, 0}, {-60, 0, 0}, {.duration = 0.2f, .ease = Ease::InQuad, .loops = 2, .loopType = LoopType::Yoyo}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.target.x << "," << c.target.y << "," << c.target.z);
    transform.SetLocalEulerAngles(c.start);
    // The start is read back from the stored rotation, because the same rotation can come back as
    // other Euler angles than those that were set.
    const Vector3 from = EulerAngles(transform.localRotation());
    Vector3 to = from;
    // Adding the shortest turn leaves the range of 0 to 360 on purpose: from 350 to 10 the turn is
    // 20, so the target becomes 370.
    for (int i = 0; i < 3; ++i) to[i] += DeltaAngle(from[i], c.target[i]);
    // A float tween of the same timing from 0 to 1 holds the eased progress.
    float eased = 0.0f;
    Tween turn = Tweens::LocalRotate(transform, c.target, c.def);
    Tweens::To([&eased] { return eased; }, [&eased](float v) { eased = v; }, 1.0f, c.def);
    int frames = 0;
    float largest = 0.0f;
    while (turn.IsActive() && frames++ < 100) {
      world.Step();
      const glm::dvec3 angles = glm::dvec3(from) + glm::dvec3(to - from) * static_cast<double>(eased);
      const Vector3 a(angles);
      // The product applies its right-hand factor first, so the turn goes about z, then x, then y.
      const Quaternion expected = glm::normalize(glm::angleAxis(glm::radians(a.y), Vectors::up) *
                                                 glm::angleAxis(glm::radians(a.x), Vectors::right) *
                                                 glm::angleAxis(glm::radians(a.z), Vectors::forward));
      // The components are compared one by one, so the opposite-signed quaternion, though the same
      // rotation, would fail as well.
      for (int i = 0; i < 4; ++i) EXPECT_NEAR(transform.localRotation()[i], expected[i], 1e-6f) << "frame " << frames;
      for (int i = 0; i < 3; ++i) largest = std::max(largest, std::abs(a[i] - from[i]));
    }
    EXPECT_FALSE(turn.IsActive());
    if (c.def.ease == Ease::OutBack) {
      // With overshoot 3 the curve peaks at 1.25 halfway through, so the 175 degree turn reaches
      // about 219.
      EXPECT_GT(largest, 181.0f);  // the overshoot passes 180 degrees
    }
  }
}

TEST_F(Tweening, ShakeStaysWithinItsStrengthAndEndsWhereItStarted) {
  transform.SetPosition({3, 0, 1});
  const ShakeDef def{
      .duration = 0.3f, .strength = Vector3(0.04f), .vibrato = 10, .randomness = 45.0f, .seed = 7};
  Tween shake = Tweens::ShakePosition(transform, def);
  std::vector<Vector3> path;
  float largest = 0.0f;
  while (shake.IsActive()) {
    world.Step();
    path.push_back(transform.position());
    largest = std::max(largest, glm::length(transform.position() - Vector3(3, 0, 1)));
  }
  EXPECT_EQ(path.size(), 18u);
  EXPECT_GT(largest, 0.01f);
  // The strength bounds the length of the whole offset, not each axis: 0.04 on all three axes at
  // once would be about 0.069.
  EXPECT_LE(largest, 0.04f + 1e-6f);
  EXPECT_EQ(transform.position(), Vector3(3, 0, 1));

  // The same seed gives the same path; snapping keeps whole units.
  transform.SetPosition({3, 0, 1});
  Tweens::ShakePosition(transform, def);
  for (const Vector3& p : path) {
    world.Step();
    // The same seed has to repeat the path exactly, frame by frame.
    ExpectNear(transform.position(), p, 0.0f);
  }
  Tweens::ShakePosition(transform, {.duration = 0.3f, .strength = Vector3(2.0f), .snapping = true});
  for (int i = 0; i < 18; ++i) {
    world.Step();
    const Vector3 p = transform.position();
    EXPECT_EQ(p, glm::round(p));
  }
  EXPECT_EQ(transform.position(), Vector3(3, 0, 1));
}

TEST_F(Tweening, PunchSwingsBothWaysAndReturnsToTheStartScale) {
  transform.SetLocalScale({1, 1, 1});
  Tween punch = Tweens::PunchScale(
      transform, {.punch = Vector3(0.5f), .duration = 0.3f, .vibrato = 4, .elasticity = 1.0f});
  float high = 1.0f;
  float low = 1.0f;
  while (punch.IsActive()) {
    world.Step();
    high = std::max(high, transform.localScale().x);
    low = std::min(low, transform.localScale().x);
  }
  // The scale has to swing to both sides of 1: up by more than 0.3 of the 0.5 punch, then down by
  // more than 0.2.
  EXPECT_GT(high, 1.3f);
  EXPECT_LT(low, 0.8f);
  EXPECT_EQ(transform.localScale(), Vector3(1, 1, 1));
}

// Records are pooled and each kind lays out its hot data its own way: a record taken over from
// another kind must play exactly as a fresh one, whatever ran in it before.
TEST_F(Tweening, ARecordTakenOverFromAnotherKindPlaysAsAFreshOne) {
  using Path = std::vector<float>;
  // Position, rotation, scale and value are all reset, since each kind changes only some of them
  // and would leave the rest to the next run.
  const auto play = [this](int kind) {
    transform.SetLocalPosition({0, 0, 0});
    transform.SetLocalRotation(Quaternion(1, 0, 0, 0));
    transform.SetLocalScale({1, 1, 1});
    value = 0.0f;
    const TweenDef def{.duration = 0.2f, .ease = Ease::OutBack};
    Tween tween;
    switch (kind) {
      case 0:
        tween = Tweens::LocalRotate(transform, {0, 0, 70}, def);  // two axes keep their turn
        break;
      case 1:
        tween = Tweens::PunchScale(transform, {.punch = Vector3(0.3f), .duration = 0.2f});
        break;
      case 2:
        tween = Tweens::ShakePosition(transform, {.duration = 0.2f, .seed = 5});
        break;
      case 3:
        tween = Tweens::Rotate(transform, {30, 60, 0}, def);
        break;
      case 4:
        tween = FloatTween(3.0f, def);
        break;
      default:
        tween = Tweens::Scale(transform, {2, 3, 4}, def);
        break;
    }
    Path path;
    // Each frame adds 11 numbers, so the cap allows 37 frames. A 0.2 s tween needs 12.
    while (tween.IsActive() && path.size() < 400) {
      world.Step();
      const Vector3 p = transform.localPosition();
      const Quaternion q = transform.localRotation();
      const Vector3 s = transform.localScale();
      path.insert(path.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z, s.x, s.y, s.z, value});
    }
    return path;
  };
  // With a small pool and one tween running at a time, the different kinds follow one another in
  // the same storage.
  Tweens::SetTweensCapacity(1, 0);
  std::vector<Path> first;
  for (int kind = 0; kind < 6; ++kind) first.push_back(play(kind));
  // The orders give a kind other predecessors than in the first round: kind 3 came after 2 there,
  // and comes after 4 and then after 5 here. Paths must match exactly.
  for (const std::vector<int>& order : {std::vector<int>{5, 4, 3, 2, 1, 0}, {2, 0, 4, 1, 5, 3}}) {
    for (const int kind : order) EXPECT_EQ(play(kind), first[static_cast<std::size_t>(kind)]) << kind;
  }
}

// Vehicle moves tween a double: its start and end keep every bit of it.
TEST_F(Tweening, DoubleValuesKeepTheirFullPrecision) {
  double progress = 0.0;
  const double from = 0.1;
  // Near 0.1 neighbouring floats are about 7e-9 apart, so a difference of 1e-12 vanishes in them,
  // while doubles still hold many steps in between.
  const double to = 0.1 + 1e-12;  // the same value as floats
  Tween tween = Tweens::FromTo(from, to, [&progress](double p) { progress = p; },
                               TweenDef{.duration = 0.2f, .ease = Ease::Linear});
  world.Step(6);
  EXPECT_GT(progress, from);
  EXPECT_LT(progress, to);
  world.Step(6);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_EQ(progress, to);
}

TEST_F(Tweening, PausedTweensHoldAndCapacityIsNotALimit) {
  Tweens::SetTweensCapacity(2, 1);
  // The vector gets its full size at once because the lambdas below keep references to its
  // elements, which growth could invalidate.
  std::vector<float> values(40, 0.0f);
  std::vector<Tween> tweens;
  for (float& v : values) {
    tweens.push_back(Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 0.25f));
  }
  tweens[0].Pause();
  EXPECT_FALSE(tweens[0].IsPlaying());
  world.Step(15);
  EXPECT_EQ(values[0], 0.0f);
  for (std::size_t i = 1; i < values.size(); ++i) EXPECT_EQ(values[i], 1.0f) << i;
  tweens[0].Play();
  // The time spent paused does not count: the tween needs its full 15 frames from here.
  world.Step(15);
  EXPECT_EQ(values[0], 1.0f);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

}  // namespace
}  // namespace engine::testing
