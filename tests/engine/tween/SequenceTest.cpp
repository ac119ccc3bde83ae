// Sequences on a real engine: where each step lands on the timeline, start values read when a
// step is reached, loops, completion, kill by target and id, and sequences that rebuild
// themselves from their own completion.
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/tween/Tweens.hpp"
#include "tests/support/World.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace engine::testing {
namespace {

// At 240 frames a second each frame holds one fixed sub-step, so frame numbers can stand for times
// on the timeline to within 1/240 s.
WorldOptions OneSubStepPerFrame() {
  WorldOptions options;
  options.fps = 240.0;
  return options;
}

// Held in a base class that the fixture lists first, the world is built before the rest of the
// fixture and destroyed after it.
struct WorldBase {
  World world{OneSubStepPerFrame()};
};

class Sequences : public WorldBase, public ::testing::Test {
 protected:
  Transform& Make(const char* name) { return GameObject::Create(name)->transform(); }
  static int Frame() { return static_cast<int>(Time::frameCount()); }
  // Frame (of 1/240 s) at whose end `seconds` have passed.
  static int FrameAt(double seconds) { return static_cast<int>(seconds * 240.0 + 0.5); }
};

TEST_F(Sequences, StepsLandWhereAppendJoinInsertAndIntervalsPutThem) {
  std::map<std::string, int> started;
  std::map<std::string, int> completed;
  // The name is copied into each callback because the parameter is gone by the time the callback
  // runs. The maps are captured by reference and so have to outlive the sequence's steps.
  auto step = [&](const char* name, float duration) {
    return Tweens::LocalMove(Make(name), {1, 0, 0}, duration)
        .OnStart([&started, name] { started[name] = Frame(); })
        .OnComplete([&completed, name] { completed[name] = Frame(); });
  };
  int callbackFrame = -1;
  int sequenceEnd = -1;
  Sequence seq = Tweens::CreateSequence();
  // Before the last call a runs 0 to 0.2, b starts with it and ends at 0.4, c takes 0.4 to 0.5,
  // and d lies at 0.05 to 0.15 without moving the end. The interval then puts the callback at
  // 0.75. PrependInterval shifts everything by 0.1, so the callback lands at 0.85.
  seq.Append(step("a", 0.2f))
      .Join(step("b", 0.4f))
      .Append(step("c", 0.05f).SetLoops(2, LoopType::Yoyo))  // 0.1 s with its loops
      .Insert(0.05f, step("d", 0.1f))
      .AppendInterval(0.25f)
      .AppendCallback([&callbackFrame] { callbackFrame = Frame(); })
      .PrependInterval(0.1f)
      .OnComplete([&sequenceEnd] { sequenceEnd = Frame(); });
  EXPECT_NEAR(seq.Duration(), 0.85f, 1e-6f);
  world.Step(FrameAt(1.0));
  const std::map<std::string, double> startTimes{{"a", 0.1}, {"b", 0.1}, {"c", 0.5}, {"d", 0.15}};
  const std::map<std::string, double> endTimes{{"a", 0.3}, {"b", 0.5}, {"c", 0.6}, {"d", 0.25}};
  // A step that never started has no entry, and the lookup then yields 0. The earliest expected
  // frame is 24, so that fails too.
  for (const auto& [name, t] : startTimes) EXPECT_NEAR(started[name], FrameAt(t), 1) << name;
  for (const auto& [name, t] : endTimes) EXPECT_NEAR(completed[name], FrameAt(t), 1) << name;
  EXPECT_NEAR(callbackFrame, FrameAt(0.85), 1);
  // A callback at the very end of the timeline still runs, in the same frame as the completion.
  EXPECT_EQ(sequenceEnd, callbackFrame);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(Sequences, AStepReadsItsStartValueWhenTheSequenceReachesIt) {
  Transform& hand = Make("hand");
  const TweenDef half{.duration = 0.5f, .ease = Ease::Linear};
  // Both tweens are built while the scale is 1. If the second took its start value now, it would
  // run from 1 to 1 and read 1.0 at 0.75 s instead of 0.9.
  Tweens::CreateSequence()
      .Append(Tweens::Scale(hand, Vector3(0.8f), half))
      .Append(Tweens::Scale(hand, Vector3(1.0f), half));
  world.Step(FrameAt(0.25));
  EXPECT_NEAR(hand.localScale().x, 0.9f, 1e-5f);
  world.Step(FrameAt(0.5));
  EXPECT_NEAR(hand.localScale().x, 0.9f, 1e-5f);  // halfway back from 0.8, not from 1
  world.Step(FrameAt(0.25));
  EXPECT_EQ(hand.localScale().x, 1.0f);
}

TEST_F(Sequences, RestartLoopsRewindTheStepsAndYoyoLoopsPlayThemBack) {
  struct Case {
    LoopType type;
    float aAt06, bAt06;  // 0.1 s into the second loop
    float aAtEnd, bAtEnd;
  };
  // One loop lasts 0.5 s, so 0.6 s is 0.1 s into the second. Restarted, a is at 0.1 / 0.25 = 0.4
  // and b must be back at 0 although its own turn has not come. Played backwards the sequence
  // stands at 0.4 s: a is still at 1 and b at 0.15 / 0.25 = 0.6.
  const Case cases[] = {{LoopType::Restart, 0.4f, 0.0f, 1.0f, 1.0f},
                        {LoopType::Yoyo, 1.0f, 0.6f, 0.0f, 0.0f}};
  for (const Case& c : cases) {
    Transform& a = Make("a");
    Transform& b = Make("b");
    int passes = 0;
    const TweenDef def{.duration = 0.25f, .ease = Ease::Linear};
    Sequence seq = Tweens::CreateSequence()
                       .Append(Tweens::LocalMove(a, {1, 0, 0}, def))
                       .Append(Tweens::LocalMove(b, {1, 0, 0}, def))
                       .InsertCallback(0.25f, [&passes] { ++passes; })
                       .SetLoops(2, c.type);
    world.Step(FrameAt(0.6));
    EXPECT_NEAR(a.localPosition().x, c.aAt06, 1e-4f) << static_cast<int>(c.type);
    EXPECT_NEAR(b.localPosition().x, c.bAt06, 1e-4f) << static_cast<int>(c.type);
    world.Step(FrameAt(0.4));
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(a.localPosition().x, c.aAtEnd);
    EXPECT_EQ(b.localPosition().x, c.bAtEnd);
    EXPECT_EQ(passes, 2);  // once per loop, in either direction
  }
}

TEST_F(Sequences, CompleteRunsEveryStepAndCallbackToTheEnd) {
  Transform& a = Make("a");
  // One string records both order and repeats: the first callback has already run by 0.2 s, so
  // Complete must run just the remaining ones, in timeline order.
  std::string calls;
  Sequence seq = Tweens::CreateSequence()
                     .AppendCallback([&calls] { calls += "start "; })
                     .Append(Tweens::LocalMove(a, {1, 0, 0}, 0.5f))
                     .AppendCallback([&calls] { calls += "middle "; })
                     .Append(Tweens::LocalMove(a, {1, 2, 0}, 0.5f))
                     .OnComplete([&calls] { calls += "done"; });
  world.Step(FrameAt(0.2));
  seq.Complete();
  EXPECT_FALSE(seq.IsActive());
  EXPECT_EQ(calls, "start middle done");
  EXPECT_EQ(a.localPosition(), Vector3(1, 2, 0));
}

TEST_F(Sequences, KillByTargetOrIdFindsTheSequenceNotTheTweensInIt) {
  Transform& text = Make("text");
  Transform& panel = Make("panel");
  // The group serves only as a target to kill by; no tween here moves it.
  auto* group = GameObject::Create("group");
  Tween fade = Tweens::LocalMove(text, {1, 0, 0}, 0.1f);
  Sequence toast = Tweens::CreateSequence().Append(fade).AppendInterval(1.2f).SetTarget(*group);
  Sequence tagged =
      Tweens::CreateSequence().Append(Tweens::LocalMove(panel, {0, 1, 0}, 2.0f)).SetId(42);
  world.Step(FrameAt(0.05));
  EXPECT_EQ(Tweens::Kill(text), 0);  // the fade belongs to its sequence
  EXPECT_TRUE(toast.IsActive());
  EXPECT_EQ(Tweens::Kill(*group), 1);
  EXPECT_FALSE(toast.IsActive());
  EXPECT_FALSE(fade.IsActive());  // a killed sequence takes its steps with it
  // Both positions are read after the kills, with the moves partly done, so any later step of
  // either tween would show as a change.
  const float textX = text.localPosition().x;
  EXPECT_EQ(Tweens::KillById(42), 1);
  EXPECT_FALSE(tagged.IsActive());
  const float panelY = panel.localPosition().y;
  world.Step(FrameAt(0.5));
  EXPECT_EQ(text.localPosition().x, textX);
  EXPECT_EQ(panel.localPosition().y, panelY);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(Sequences, ACompletingSequenceMayKillItselfAndBuildTheNextLoop) {
  Transform& hand = Make("hand");
  constexpr std::uint64_t kHand = 7;
  int loops = 0;
  // The lambda refers to itself, the counter and the hand by reference, so these locals have to
  // live for as long as a sequence can still complete.
  std::function<void()> play = [&] {
    // The first call finds nothing to kill. Later calls come from inside the completion of the
    // sequence that has this id. The kill has to precede the new sequence, which takes the same id
    // and would otherwise be killed at once.
    Tweens::KillById(kHand);
    ++loops;
    Tweens::CreateSequence()
        .Append(Tweens::Scale(hand, Vector3(0.8f), 0.1f))
        .Append(Tweens::Scale(hand, Vector3(1.0f), 0.1f))
        .SetId(kHand)
        .OnComplete(play);
  };
  play();
  world.Step(FrameAt(1.0));
  // The first call plus one rebuild every 0.2 s makes about six in 1 s. The tolerance covers a
  // last completion that falls just outside the stepped frames.
  EXPECT_NEAR(loops, 6, 1);
  EXPECT_EQ(Tweens::ActiveCount(), 3);  // one sequence and its two steps at a time
  Tweens::KillById(kHand);
  // A plain kill does not run the completion callback, so the chain of rebuilds ends here.
  const int before = loops;
  world.Step(FrameAt(0.5));
  EXPECT_EQ(loops, before);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(Sequences, AStartedSequenceOrATweenInAnotherOneIsRefused) {
  Transform& a = Make("a");
  Tween move = Tweens::LocalMove(a, {1, 0, 0}, 0.5f);
  Sequence first = Tweens::CreateSequence().Append(move);
  Sequence second = Tweens::CreateSequence().Append(move);
  // The refused tween adds no time, so the second sequence stays empty. A tolerance of 0 makes
  // this an exact comparison.
  EXPECT_NEAR(second.Duration(), 0.0f, 0.0f);
  EXPECT_TRUE(Log::Contains("can join one"));
  // One frame starts the first sequence; from then on an Append is refused and its duration stays
  // at 0.5.
  world.Step();
  first.Append(Tweens::LocalMove(a, {2, 0, 0}, 0.5f));
  EXPECT_TRUE(Log::Contains("takes no more steps"));
  EXPECT_NEAR(first.Duration(), 0.5f, 1e-6f);
}

}  // namespace
}  // namespace engine::testing
