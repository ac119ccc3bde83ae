// Fingers from scripted and platform pointer events: deltas, per-frame updates, identity,
// several fingers, the end of a finger, and listener changes during notifications.
#include "engine/core/GameObject.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/ScriptedInput.hpp"
#include "engine/input/TouchGestures.hpp"
#include "tests/support/World.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::testing {
namespace {

// All but the last test build a World, attach a Recorder to the shared TouchGestures instance,
// feed in pointer events from a script or the platform, and step frames. Each callback becomes one
// Notice in a single list, which the tests then read by kind, by order and by frame number. The
// recorder must be listening before the step in which a finger goes down, or its first notices are
// lost. The last test registers its own listeners to check the event lists themselves.
struct Notice {
  char kind;  // 'd' down, 'u' update, 'x' up
  std::int64_t frame;
  // A reference to the live record, which tests false once the finger is released; the values
  // beside it are copies and stay readable.
  FingerRef finger;
  int index;
  Vector2 position;
  Vector2 screenDelta;
  Vector2 scaledDelta;
  float age;
};

// Records every finger notification.
struct Recorder {
  // The listeners capture this and are not removed here, so a recorder must not be copied or moved
  // while frames are being stepped.
  Recorder() {
    auto& g = TouchGestures::Instance();
    g.OnFingerDown().Add([this](const Finger& f) { Record('d', f); });
    g.OnFingerUpdate().Add([this](const Finger& f) { Record('u', f); });
    g.OnFingerUp().Add([this](const Finger& f) { Record('x', f); });
  }
  void Record(char kind, const Finger& f) {
    notices.push_back({kind, Time::frameCount(), FingerRef(f), f.index(), f.screenPosition(), f.ScreenDelta(),
                       f.ScaledDelta(), f.age()});
  }
  // Returns copies in the order received, so an earlier result does not change when later steps
  // add notices.
  std::vector<Notice> Of(char kind) const {
    std::vector<Notice> out;
    for (const Notice& n : notices) {
      if (n.kind == kind) out.push_back(n);
    }
    return out;
  }
  // One letter for each notice, which shows the order between kinds that Of leaves out.
  std::string Kinds() const {
    std::string s;
    for (const Notice& n : notices) s += n.kind;
    return s;
  }
  std::vector<Notice> notices;
};

ScriptedInput* MakeScript() { return GameObject::Create("script")->AddComponent<ScriptedInput>(); }

class TouchGesturesTest : public ::testing::Test {
 protected:
  // The density is global, so a value set by one test would reach the next. It is saved when the
  // fixture is built, before the test body runs.
  void TearDown() override { Screen::SetDpi(savedDpi); }
  float savedDpi = Screen::dpi();
};

TEST_F(TouchGesturesTest, ScaledDeltasOfADragAddUpToTheDragScaledByDensity) {
  struct Case {
    double fps;
    float dpi;
    float unitsPerPixel;
  };
  // The expected factor is 160 / dpi: at 320 dpi the 200 pixel drag gives 100 units. A density of
  // 0 must give a factor of 1 and not a division by zero.
  const Case cases[] = {{60, 160, 1.0f}, {60, 320, 0.5f}, {30, 96, 160.0f / 96.0f}, {144, 0, 1.0f}};
  const Vector2 drag{200.0f, -90.0f};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "fps " << c.fps << " dpi " << c.dpi);
    World world(WorldOptions{.fps = c.fps, .dataDir = {}});
    Screen::SetDpi(c.dpi);
    Recorder rec;
    ScriptedInput* script = MakeScript();
    script->Add(FingerPath::Swipe({300, 700}, drag, 0.2f));
    ASSERT_TRUE(world.StepUntil([&] { return script->done(); }, 100));

    Vector2 raw{0.0f};
    Vector2 scaled{0.0f};
    int moving = 0;
    for (const Notice& n : rec.Of('u')) {
      raw += n.screenDelta;
      scaled += n.scaledDelta;
      if (n.screenDelta != Vector2{0.0f}) ++moving;
    }
    EXPECT_NEAR(raw.x, drag.x, 1e-3f);
    EXPECT_NEAR(raw.y, drag.y, 1e-3f);
    EXPECT_NEAR(scaled.x, drag.x * c.unitsPerPixel, 1e-3f);
    EXPECT_NEAR(scaled.y, drag.y * c.unitsPerPixel, 1e-3f);
    // At 144 fps, 0.2 s is 28.8 frames, so at least 27 updates must move; a jump in one frame
    // would still pass the sums above.
    EXPECT_GE(moving, static_cast<int>(0.2 * c.fps) - 1) << "the drag is spread over the frames of its duration";
    ASSERT_EQ(rec.Of('x').size(), 1u);
    // Compared exactly, so the path must end on its target without rounding left over from the
    // steps.
    EXPECT_EQ(rec.Of('x')[0].position, (Vector2{300, 700} + drag));
  }
}

TEST_F(TouchGesturesTest, FingerGetsOneUpdateEveryFrameWhileDownEvenWhenStill) {
  World world;
  Recorder rec;
  MakeScript()->Add(FingerPath::Tap({100, 100}, 0.5f));
  world.Step(40);

  // Down and its first update come in the same frame; up comes after the last update.
  ASSERT_EQ(rec.Of('d').size(), 1u);
  ASSERT_EQ(rec.Of('x').size(), 1u);
  const std::int64_t first = rec.Of('d')[0].frame;
  const std::int64_t last = rec.Of('x')[0].frame;
  EXPECT_EQ(last - first, 30) << "0.5 s at 60 fps";
  const auto updates = rec.Of('u');
  // Both end frames count: 30 frames apart makes 31 updates.
  ASSERT_EQ(updates.size(), static_cast<std::size_t>(last - first + 1));
  for (std::size_t i = 0; i < updates.size(); ++i) {
    EXPECT_EQ(updates[i].frame, first + static_cast<std::int64_t>(i));
    EXPECT_EQ(updates[i].screenDelta, Vector2{0.0f});
    EXPECT_NEAR(updates[i].age, static_cast<float>(i) / 60.0f, 1e-4f);
  }
  // The 31 updates are one after the down, 29 between and one before the up.
  EXPECT_EQ(rec.Kinds(), "du" + std::string(29, 'u') + "ux");
}

TEST_F(TouchGesturesTest, TwoFingersAtOnceKeepTheirIdentities) {
  World world;
  Recorder rec;
  ScriptedInput* script = MakeScript();
  // A goes down first and leaves first; B is still moving when A leaves.
  script->Add(FingerPath::Swipe({100, 100}, {300, 0}, 0.3f));
  // B starts 0.1 s late and moves for 0.5 s, so it ends about 0.3 s after A.
  script->Add(FingerPath::Swipe({900, 1500}, {0, -400}, 0.5f, 0.1f));
  ASSERT_TRUE(world.StepUntil([&] { return script->done(); }, 100));

  const auto downs = rec.Of('d');
  ASSERT_EQ(downs.size(), 2u);
  const FingerRef a = downs[0].finger;
  const FingerRef b = downs[1].finger;
  EXPECT_FALSE(a == b);
  EXPECT_NE(downs[0].index, downs[1].index);

  Vector2 sumA{0.0f};
  Vector2 sumB{0.0f};
  for (const Notice& n : rec.notices) {
    // Must come before the sums, where a notice that is not about A would be credited to B.
    ASSERT_TRUE(n.finger == a || n.finger == b) << "every notice is about one of the two records";
    if (n.kind == 'u') (n.finger == a ? sumA : sumB) += n.screenDelta;
  }
  EXPECT_NEAR(sumA.x, 300.0f, 1e-3f);
  EXPECT_NEAR(sumA.y, 0.0f, 1e-3f);
  EXPECT_NEAR(sumB.x, 0.0f, 1e-3f);
  EXPECT_NEAR(sumB.y, -400.0f, 1e-3f);

  const auto ups = rec.Of('x');
  ASSERT_EQ(ups.size(), 2u);
  EXPECT_TRUE(ups[0].finger == a);
  EXPECT_TRUE(ups[1].finger == b);
  // B got an update in every frame from its down to its up, including those after A left.
  std::int64_t expected = downs[1].frame;
  for (const Notice& n : rec.Of('u')) {
    if (n.finger == b) {
      EXPECT_EQ(n.frame, expected++);
    }
  }
  // The counter moves on by one for each update of B, so ending one past the up frame proves there
  // was no gap and no second update in a frame.
  EXPECT_EQ(expected, ups[1].frame + 1);
  EXPECT_GT(ups[1].frame, ups[0].frame);
}

TEST_F(TouchGesturesTest, UpEndsTheFingerAndTheSameIdLaterIsANewFinger) {
  World world;
  Recorder rec;
  ScriptedInput* script = MakeScript();
  script->Add(FingerPath{.at = 0.0f, .from = {10, 10}, .steps = {{.duration = 0.1f}}, .id = 7});
  script->Add(FingerPath{.at = 0.5f, .from = {20, 20}, .steps = {{.duration = 0.1f}}, .id = 7});

  world.Step(3);
  // Three frames are well within the 0.1 s (6 frames) of the first path, so the finger is still
  // down here.
  FingerRef first = rec.Of('d').at(0).finger;
  ASSERT_TRUE(first);
  EXPECT_EQ(TouchGestures::Instance().FindFinger(7), first.Get());
  // Stops in the very frame of the up, the last one in which the record can be read.
  ASSERT_TRUE(world.StepUntil([&] { return !rec.Of('x').empty(); }));
  EXPECT_FALSE(first->isDown()) << "up is sent with the record still readable";
  EXPECT_TRUE(first->wentUp());
  // The id is free again already, although the record itself lives until the next frame.
  EXPECT_EQ(TouchGestures::Instance().FindFinger(7), nullptr);
  const std::size_t updatesAtUp = rec.Of('u').size();
  world.Step();
  EXPECT_FALSE(first) << "the record is released the frame after its up";
  EXPECT_EQ(rec.Of('u').size(), updatesAtUp) << "no updates after up";

  ASSERT_TRUE(script != nullptr);
  ASSERT_TRUE(world.StepUntil([&] { return script->done(); }, 100));
  ASSERT_EQ(rec.Of('d').size(), 2u);
  EXPECT_EQ(rec.Of('d')[1].index, 7);
  EXPECT_EQ(rec.Of('d')[1].position, (Vector2{20, 20}));
  EXPECT_FALSE(rec.Of('d')[1].finger == first);
}

TEST_F(TouchGesturesTest, PlatformMouseEventsAndScriptedEventsGiveTheSameNotices) {
  const Vector2 start{500, 800};
  const std::vector<Vector2> moves{{30, 0}, {0, 0}, {25, 40}, {-5, 5}};
  // Puts kind, frame, position and delta into text, so both runs can be compared as a whole and a
  // difference is readable.
  auto describe = [](const Recorder& rec) {
    std::vector<std::string> out;
    for (const Notice& n : rec.notices) {
      out.push_back(fmt::format("{}@{} ({},{}) d({},{})", n.kind, n.frame, n.position.x, n.position.y,
                                n.screenDelta.x, n.screenDelta.y));
    }
    return out;
  };

  std::vector<std::string> fromPlatform;
  {
    World world;
    Recorder rec;
    auto& platform = world.platform();
    // Hover before the button goes down is not a finger.
    platform.QueuePointer({.phase = PointerPhase::Move, .id = 0, .position = {1, 1}, .mouse = true});
    world.Step();
    platform.QueuePointer({.phase = PointerPhase::Down, .id = 0, .position = start, .mouse = true});
    world.Step();
    Vector2 p = start;
    for (std::size_t i = 0; i < moves.size(); ++i) {
      p += moves[i];
      // No event is queued for the zero move, yet the finger must still get an update with a zero
      // delta in that frame.
      if (moves[i] != Vector2{0.0f}) platform.QueuePointer({.phase = PointerPhase::Move, .id = 0, .position = p, .mouse = true});
      // The up shares a frame with the last move, so that frame must give an update with the
      // move's delta and then the up.
      if (i + 1 == moves.size()) platform.QueuePointer({.phase = PointerPhase::Up, .id = 0, .position = p, .mouse = true});
      world.Step();
    }
    fromPlatform = describe(rec);
  }

  std::vector<std::string> fromScript;
  {
    World world;
    Recorder rec;
    // Stands in for the hover frame of the platform run; without it the frame numbers in the two
    // lists would differ by one.
    world.Step();
    FingerPath path{.from = start, .id = 0, .mouse = true};
    // Each move lasts one frame at 60 fps, matching the one move per step above.
    for (const Vector2& m : moves) path.steps.push_back({.by = m, .duration = 1.0f / 60.0f});
    MakeScript()->Add(path);
    world.Step(static_cast<int>(moves.size()) + 3);
    fromScript = describe(rec);
  }
  // Down and its first update, four updates for the moves, and the up: 7 notices, none from the
  // hover.
  ASSERT_EQ(fromPlatform.size(), 2 + moves.size() + 1);
  EXPECT_EQ(fromScript, fromPlatform);
}

TEST_F(TouchGesturesTest, DisablingAScriptCancelsItsFingers) {
  World world;
  Recorder rec;
  ScriptedInput* script = MakeScript();
  script->Add(FingerPath::Swipe({0, 0}, {100, 0}, 1.0f));
  // Only 10 of the swipe's 60 frames, so the finger is in the middle of its path when the script
  // is disabled.
  world.Step(10);
  FingerRef finger = rec.Of('d').at(0).finger;
  script->SetEnabled(false);
  // True at once, before another frame runs; the up notice is looked for after the next step.
  EXPECT_TRUE(script->done());
  world.Step();
  ASSERT_EQ(rec.Of('x').size(), 1u);
  EXPECT_TRUE(finger->cancelled());
  EXPECT_EQ(rec.Of('x')[0].position, rec.Of('u').back().position) << "a cancel leaves the finger where it was";
  world.Step(5);
  EXPECT_TRUE(TouchGestures::Instance().fingers().empty());
}

class Listener : public Component {
 public:
  void HandleDown(const Finger&) { ++downs; }
  int downs = 0;
};

TEST_F(TouchGesturesTest, ListenersMayChangeDuringANotificationAndDeadObjectsAreSkipped) {
  World world;
  auto& event = TouchGestures::Instance().OnFingerUpdate();
  std::vector<std::string> calls;
  // Both ids are declared first because the callback captures them by reference and reads them
  // only when the event fires, after Add has returned them.
  ListenerId second = 0;
  ListenerId first = event.Add([&](const Finger&) {
    calls.push_back("first");
    // The callback removes itself while running and then goes on using its captures, so the event
    // must keep it alive until it returns.
    event.Remove(first);
    event.Remove(second);
    event.Add([&](const Finger&) { calls.push_back("added"); });
  });
  second = event.Add([&](const Finger&) { calls.push_back("second"); });

  auto* go = GameObject::Create("listener");
  auto* kept = go->AddComponent<Listener>();
  auto* removed = go->AddComponent<Listener>();
  auto* destroyed = GameObject::Create("gone")->AddComponent<Listener>();
  auto& down = TouchGestures::Instance().OnFingerDown();
  down.Add(kept, &Listener::HandleDown);
  down.Add(kept, &Listener::HandleDown);  // the same pair is kept once
  down.Add(removed, &Listener::HandleDown);
  down.Add(destroyed, &Listener::HandleDown);
  down.Remove(removed, &Listener::HandleDown);
  DestroyImmediate(&destroyed->gameObject());
  // The kept pair and the destroyed object's pair: destroying an object does not shorten the list
  // until the event is next sent.
  EXPECT_EQ(down.listenerCount(), 2u);

  MakeScript()->Add(FingerPath::Tap({5, 5}, 2.0f / 60.0f));  // three updates
  world.Step(3);
  // In the first update "second" is removed before its turn and "added" has to wait; the other two
  // updates reach only "added".
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "added", "added"}));
  EXPECT_EQ(kept->downs, 1);
  EXPECT_EQ(removed->downs, 0);
  EXPECT_EQ(down.listenerCount(), 1u) << "the dead object's listener is dropped";
}

}  // namespace
}  // namespace engine::testing
