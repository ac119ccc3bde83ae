// Routine waits, stop semantics and lifetime with their component.
#include "engine/core/GameObject.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/Time.hpp"
#include "engine/routine/Timing.hpp"
#include "tests/support/World.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::testing {
namespace {

// Routines are started on an empty component, or globally through Timing, while the World is
// stepped frame by frame. WaitThen writes one entry before and one after a single wait, each
// stamped with the frame number. The tests then read the log's size (one entry while waiting, two
// when done) or ask frameOf for the frame of an entry. Expected frames follow from 60 steps to a
// second of unscaled time.
struct Host : Component {};

// The World must exist before the fixture creates objects, hence a base class.
struct WorldBase {
  World world;
};

class Routines : public WorldBase, public ::testing::Test {
 protected:
  Host* host = GameObject::Create("host")->AddComponent<Host>();
  std::vector<std::string> log;
  // Returns the frame of the first entry with this name, or -1 if there is none: "a:end" finds
  // "a:end@12" and gives 12. The "@" in the prefix keeps "a" from matching "a:end@12".
  int frameOf(const std::string& entry) const {
    for (const auto& e : log) {
      if (e.rfind(entry + "@", 0) == 0) return std::stoi(e.substr(entry.size() + 1));
    }
    return -1;
  }
};

// The label and the awaitable are taken by value and so live in the coroutine frame across the
// wait. The log is only referenced and must outlive the routine.
Routine WaitThen(std::vector<std::string>& log, std::string label, auto awaitable) {
  log.push_back(label + ":begin@" + std::to_string(Time::frameCount()));
  co_await awaitable;
  log.push_back(label + ":end@" + std::to_string(Time::frameCount()));
}

TEST_F(Routines, RunsAtOnceUpToTheFirstWait) {
  host->StartRoutine(WaitThen(log, "a", NextFrame{}));
  // The first entry is written inside StartRoutine, before any step, hence frame 0.
  EXPECT_EQ(log, (std::vector<std::string>{"a:begin@0"}));
  world.Step();
  EXPECT_EQ(frameOf("a:end"), 1);
}

TEST_F(Routines, WaitsEndAtTheRightFrame) {
  // 60 fps: 0.5 s of game time is 30 frames; at time scale 0.5 it takes 60.
  struct Case {
    const char* name;
    float timeScale;
    int expectedFrame;
    bool realtime;
  };
  const Case cases[] = {{"scaled", 1.0f, 30, false}, {"slowed", 0.5f, 60, false}, {"realtime", 0.5f, 30, true}};
  for (const Case& c : cases) {
    log.clear();
    Time::SetTimeScale(c.timeScale);
    // The frame counter runs on from case to case, so each wait is measured from its own start. At
    // scale 0.5 a frame adds 1/120 s of game time, and 0.5 s takes 60 of them.
    const auto start = Time::frameCount();
    if (c.realtime) {
      host->StartRoutine(WaitThen(log, "w", WaitForSecondsRealtime{0.5f}));
    } else {
      host->StartRoutine(WaitThen(log, "w", WaitForSeconds{0.5f}));
    }
    // Relies on the log having been cleared for this case; the 200 frames bound the loop if the
    // wait does not end.
    world.StepUntil([&] { return log.size() == 2; }, 200);
    EXPECT_NEAR(frameOf("w:end") - start, c.expectedFrame, 1) << c.name;
  }
  Time::SetTimeScale(1.0f);
}

TEST_F(Routines, TimeScaleZeroStopsGameTimeWaits) {
  Time::SetTimeScale(0.0f);
  host->StartRoutine(WaitThen(log, "w", WaitForSeconds{0.1f}));
  // These 30 frames are 0.5 s of real time, five times the wait, yet add no game time.
  world.Step(30);
  EXPECT_EQ(log.size(), 1u);
  Time::SetTimeScale(1.0f);
  // 0.1 s is 6 frames; the seventh leaves room for rounding.
  world.Step(7);
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(Routines, EndOfFrameResumesInTheSameFrameAfterLateUpdate) {
  struct Late : Component {
    std::vector<std::string>* log = nullptr;
    void LateUpdate() override { log->push_back("late@" + std::to_string(Time::frameCount())); }
  };
  auto* late = GameObject::Create("late")->AddComponent<Late>();
  late->log = &log;
  // Brings the counter to 1; the "late" entry of this frame is cleared before the routine starts.
  world.Step();
  log.clear();
  host->StartRoutine(WaitThen(log, "e", WaitForEndOfFrame{}));
  world.Step();
  // The routine starts between frames, while the counter still reads 1, so the next end of frame
  // is that of frame 2, after its LateUpdate.
  EXPECT_EQ(log, (std::vector<std::string>{"e:begin@1", "late@2", "e:end@2"}));
}

TEST_F(Routines, UntilAndWhileFollowTheirPredicate) {
  bool flag = false;
  host->StartRoutine(WaitThen(log, "until", WaitUntil{[&] { return flag; }}));
  host->StartRoutine(WaitThen(log, "while", WaitWhile{[&] { return !flag; }}));
  world.Step(5);
  EXPECT_EQ(log.size(), 2u);
  flag = true;
  // Both predicates turn on the same flag, and both routines resume in the very next frame, 5 + 1
  // = 6.
  world.Step();
  EXPECT_EQ(frameOf("until:end"), 6);
  EXPECT_EQ(frameOf("while:end"), 6);
}

TEST_F(Routines, AwaitingAnotherRoutineResumesWhenItEnds) {
  // The closure is a named local because a coroutine lambda reaches its captures through the
  // closure object, which must still exist when the routine resumes.
  auto outer = [&]() -> Routine {
    RoutineHandle inner = host->StartRoutine(WaitThen(log, "inner", WaitForSeconds{0.1f}));
    co_await inner;
    log.push_back("outer:end@" + std::to_string(Time::frameCount()));
  };
  host->StartRoutine(outer());
  world.Step(10);
  ASSERT_EQ(frameOf("inner:end"), frameOf("outer:end"));
  // Without this, the comparison above would also hold if neither routine had ended, since both
  // lookups would give -1.
  EXPECT_GT(frameOf("outer:end"), 0);
}

TEST_F(Routines, StoppingAParentLeavesTheRoutinesItStartedRunning) {
  RoutineHandle child;
  auto parent = [&]() -> Routine {
    child = host->StartRoutine(WaitThen(log, "child", WaitForSeconds{0.2f}));
    co_await WaitForSeconds{1.0f};
    log.push_back("parent:end");
  };
  // The parent runs up to its own wait inside this call, so the child has already started when the
  // parent is stopped.
  RoutineHandle p = host->StartRoutine(parent());
  host->StopRoutine(p);
  world.Step(20);
  // 0.2 s at 60 frames a second, counted from frame 0.
  EXPECT_EQ(frameOf("child:end"), 12);
  EXPECT_EQ(std::count(log.begin(), log.end(), "parent:end"), 0);
}

TEST_F(Routines, DeactivationAndDestructionStopTheComponentsRoutines) {
  host->StartRoutine(WaitThen(log, "a", NextFrame{}));
  host->gameObject().SetActive(false);
  world.Step(2);
  EXPECT_EQ(log.size(), 1u) << "deactivation stops routines";
  host->gameObject().SetActive(true);

  auto* other = GameObject::Create("other")->AddComponent<Host>();
  other->StartRoutine(WaitThen(log, "b", NextFrame{}));
  DestroyImmediate(&other->gameObject());
  world.Step(2);
  EXPECT_EQ(frameOf("b:end"), -1);
  // Covers both objects: activating the host again did not bring its stopped routine back either.
  EXPECT_EQ(world.engine().routines().RunningCount(), 0u);
}

TEST_F(Routines, DisablingOnlyTheComponentKeepsItsRoutines) {
  host->StartRoutine(WaitThen(log, "a", WaitForSeconds{0.05f}));
  host->SetEnabled(false);
  // The wait of 0.05 s is 3 frames, so it ends within these five although the component is
  // disabled.
  world.Step(5);
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(Routines, RoutineThatDestroysItsOwnObjectEndsCleanly) {
  auto selfDestruct = [&]() -> Routine {
    co_await NextFrame{};
    DestroyImmediate(&host->gameObject());
    log.push_back("after destroy");  // the frame is destroyed when the routine next suspends
    co_await NextFrame{};
    log.push_back("never");
  };
  host->StartRoutine(selfDestruct());
  // The first step resumes the routine, which destroys its host and still logs once; the later
  // steps find nothing to resume.
  world.Step(3);
  EXPECT_EQ(log, (std::vector<std::string>{"after destroy"}));
}

TEST_F(Routines, TimingKillAllStopsGlobalRoutines) {
  Timing::RunRoutine(WaitThen(log, "g1", WaitForSeconds{0.1f}));
  Timing::RunRoutine(WaitThen(log, "g2", WaitForSeconds{0.1f}));
  world.Step(2);
  // Two frames into waits of six, so only the two begin entries are ever written.
  Timing::KillAll();
  world.Step(20);
  EXPECT_EQ(log.size(), 2u);
  RoutineHandle h = Timing::RunRoutine(WaitThen(log, "g3", WaitForSeconds{0.05f}));
  EXPECT_TRUE(Timing::IsRunning(h));
  world.Step(5);
  EXPECT_FALSE(Timing::IsRunning(h));
  // g3 starts after 2 + 20 = 22 frames, and 0.05 s adds 3.
  EXPECT_EQ(log.back(), "g3:end@25");
}

}  // namespace
}  // namespace engine::testing
