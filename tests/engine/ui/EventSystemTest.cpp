// Pointer routing: which target is hit, how handlers are found, and the order and content
// of down, up, click and drag events.
#include "engine/core/Objects.hpp"
#include "engine/input/ScriptedInput.hpp"
#include "engine/input/TouchGestures.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/InvisibleGraphic.hpp"
#include "tests/engine/ui/UiFixture.hpp"

#include <functional>

namespace engine::testing {
namespace {

// Recorders attached through Record write into one shared log as "label.Event", so the order of
// events across different handlers can be compared as well as their presence.
class Routing : public UiTest {
 protected:
  Recorder& Record(Graphic& g, const std::string& label) {
    return *g.gameObject().AddComponent<Recorder>(label, &log);
  }
  std::vector<std::string> log;
};

// Each case builds the same three canvases, changes one thing through arrange, and presses at the
// centre, where both images lie. Exactly one handler may answer.
TEST_F(Routing, TheTopMostRaycastTargetUnderThePointerGetsTheEvent) {
  struct Case {
    const char* name;
    std::function<void(Canvas& low, Canvas& high, Image& a, Image& b)> arrange;
    const char* receiver;
  };
  // a and b overlap at the centre; b is the later sibling on the same canvas.
  const Case cases[] = {
      {"later sibling on top", [](Canvas&, Canvas&, Image&, Image&) {}, "b"},
      {"moved to first sibling", [](Canvas&, Canvas&, Image&, Image& b) { b.transform().SetAsFirstSibling(); }, "a"},
      {"a later root canvas is above an earlier one of equal order", [](Canvas& low, Canvas&, Image& a, Image&) {
         // Passing false keeps the local values, so the image stays over the centre under its new
         // canvas. The low canvas was made before the shared one, both with order 0, so b on the
         // shared canvas wins.
         a.transform().SetParent(&low.transform(), false);
       }, "b"},
      {"canvas sort order beats creation", [](Canvas& low, Canvas& high, Image& a, Image& b) {
         // The high canvas is created first of the three, so creation order would put it at the
         // bottom; a can win only through its sorting order of 1.
         a.transform().SetParent(&high.transform(), false);
         b.transform().SetParent(&low.transform(), false);
       }, "a"},
      {"non-raycast graphic on top is ignored", [](Canvas&, Canvas&, Image&, Image& b) { b.SetRaycastTarget(false); },
       "a"},
      {"transparent graphic still receives", [](Canvas&, Canvas&, Image&, Image& b) { b.SetAlpha(0.0f); }, "b"},
      {"group not blocking raycasts lets it through", [](Canvas&, Canvas&, Image&, Image& b) {
         // The group sits on b itself and takes it out of hit testing, though b remains a raycast
         // target.
         b.gameObject().AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
       }, "a"},
      {"group at alpha 0 still blocks", [](Canvas&, Canvas&, Image&, Image& b) {
         // Such a group draws nothing, as at any alpha of 0, but visibility does not decide what
         // is hit.
         b.gameObject().AddComponent<CanvasGroup>()->SetAlpha(0.0f);
       }, "b"},
      {"inactive object is not hit", [](Canvas&, Canvas&, Image&, Image& b) { b.gameObject().SetActive(false); }, "a"},
      {"disabled canvas is not hit", [](Canvas&, Canvas& high, Image& a, Image&) {
         // On the high canvas a would win, as an earlier case shows, so b being hit proves that
         // the disabled canvas was passed over.
         a.transform().SetParent(&high.transform(), false);
         high.SetEnabled(false);
       }, "b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas& high = MakeCanvas("high", 1);
    Canvas& low = MakeCanvas("low", 0);
    Canvas& shared = MakeCanvas("shared", 0);
    Image& a = MakeImage(shared.rectTransform(), "a");
    Image& b = MakeImage(shared.rectTransform(), "b", {20, 0});
    Record(a, "a");
    Record(b, "b");
    c.arrange(low, high, a, b);
    // The log is shared by all cases, so it must hold nothing but this press when compared.
    log.clear();
    Pointer(PointerPhase::Down, centre());
    world.Step();
    EXPECT_EQ(log, std::vector<std::string>{std::string(c.receiver) + ".Down"});
    // Ends the press before its target is destroyed, so that the next case starts with no pointer
    // held down.
    Pointer(PointerPhase::Up, centre());
    world.Step();
    // Canvases left over from one case would still cover the centre and could take the next case's
    // press.
    for (Canvas* canvas : {&high, &low, &shared}) DestroyImmediate(&canvas->gameObject());
  }
}

TEST_F(Routing, AnInvisibleTargetCatchesPointersOverTheWholeScreenAndReportsThem) {
  Canvas& canvas = MakeCanvas();
  RectTransform& layer = RectTransform::Create("input layer", &canvas.rectTransform());
  // Anchors at opposite corners with a zero size delta make the layer exactly as large as the
  // canvas, so the press near the top left corner below lands on it.
  layer.SetAnchors({0, 0}, {1, 1});
  layer.SetSizeDelta({0, 0});
  auto* target = layer.gameObject().AddComponent<InvisibleGraphic>();
  Record(*target, "layer");
  EXPECT_TRUE(CanvasSystem::Get().BuildDrawList().quads.empty());

  Pointer(PointerPhase::Down, {3, 1900}, 4);
  world.Step();
  EXPECT_EQ(log, std::vector<std::string>{"layer.Down"});
  EXPECT_TRUE(EventSystem::current().IsPointerOverUI(4));
  EXPECT_FALSE(EventSystem::current().IsPointerOverUI(5)) << "an unknown pointer";
  Pointer(PointerPhase::Up, {3, 1900}, 4);
  world.Step();
  EXPECT_TRUE(EventSystem::current().IsPointerOverUI(4)) << "still known in the frame it went up";
  world.Step();
  EXPECT_FALSE(EventSystem::current().IsPointerOverUI(4)) << "an ended touch is forgotten";

  // Pointer 6 goes down where pointer 4 did. The layer is still there, but a graphic that is no
  // raycast target does not count as UI under the pointer.
  target->SetRaycastTarget(false);
  Pointer(PointerPhase::Down, {3, 1900}, 6);
  world.Step();
  EXPECT_FALSE(EventSystem::current().IsPointerOverUI(6));
}

TEST_F(Routing, AClickNeedsDownAndUpOnTheSameHandlerAndUpGoesToWhereThePressBegan) {
  Canvas& canvas = MakeCanvas();
  Image& left = MakeImage(canvas.rectTransform(), "left", {-200, 0});
  Image& right = MakeImage(canvas.rectTransform(), "right", {200, 0});
  Record(left, "left");
  Record(right, "right");
  Tap(centre() + Vector2(-200, 0));
  EXPECT_EQ(log, (std::vector<std::string>{"left.Down", "left.Up", "left.Click"}));

  log.clear();
  Pointer(PointerPhase::Down, centre() + Vector2(-200, 0));
  world.Step();
  // Released over the other image: left still gets its Up, since it took the press, but right
  // receives neither an Up nor a Click.
  Pointer(PointerPhase::Up, centre() + Vector2(200, 0));
  world.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"left.Down", "left.Up"}));

  log.clear();
  Pointer(PointerPhase::Down, centre() + Vector2(-200, 0));
  world.Step();
  // The position is unchanged, so it is the phase alone that prevents the click here.
  Pointer(PointerPhase::Cancel, centre() + Vector2(-200, 0));
  world.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"left.Down", "left.Up"})) << "a cancelled press does not click";
}

TEST_F(Routing, EventsBubbleToTheNearestAncestorWithAHandler) {
  Canvas& canvas = MakeCanvas();
  Image& button = MakeImage(canvas.rectTransform(), "button", {0, 0}, {300, 100});
  Image& label = MakeImage(button.rectTransform(), "label", {0, 0}, {200, 50});
  // Only the button has a handler. The label lies on top and is what the pointer hits, so the
  // event has to climb one level to its parent.
  Record(button, "button");
  Tap(centre());
  EXPECT_EQ(log, (std::vector<std::string>{"button.Down", "button.Up", "button.Click"}));
  log.clear();
  // With a handler of its own the label takes the whole press, and the button above it in the tree
  // gets nothing.
  Record(label, "label");
  Tap(centre());
  EXPECT_EQ(log, (std::vector<std::string>{"label.Down", "label.Up", "label.Click"}));
  log.clear();
  label.GetComponent<Recorder>()->SetEnabled(false);
  Tap(centre());
  EXPECT_EQ(log, (std::vector<std::string>{"button.Down", "button.Up", "button.Click"}))
      << "a disabled handler is skipped";
}

TEST_F(Routing, ADragBeginsPastTheThresholdReportsDeltasAndCancelsTheClick) {
  Canvas& canvas = MakeCanvas();
  Image& pad = MakeImage(canvas.rectTransform(), "pad", {0, 0}, {600, 600});
  // The recorder also keeps the event data in received, one entry for each log line, so the
  // indices used below match the positions in the log.
  Recorder& rec = Record(pad, "pad");
  EventSystem::current().SetDragThreshold(10);
  const Vector2 start = centre();
  Pointer(PointerPhase::Down, start);
  world.Step();
  Pointer(PointerPhase::Move, start + Vector2(6, 0));
  world.Step();
  EXPECT_EQ(log, std::vector<std::string>{"pad.Down"}) << "6 pixels is under the threshold";
  // Two moves in one frame arrive as one.
  Pointer(PointerPhase::Move, start + Vector2(9, 0));
  // The frame ends 16 pixels from the press, past the threshold of 10. The threshold is measured
  // from where the press began, but the delta from the position of the previous frame: 16 - 6 =
  // 10.
  Pointer(PointerPhase::Move, start + Vector2(16, 0));
  world.Step();
  Pointer(PointerPhase::Move, start + Vector2(16, 30));
  world.Step();
  // The release moves 4 pixels further. No extra Drag is sent for that; the movement arrives as
  // the delta of EndDrag.
  Pointer(PointerPhase::Up, start + Vector2(20, 30));
  world.Step();
  // BeginDrag and the first Drag come in the same frame and carry the same delta. Up comes before
  // EndDrag, and no Click follows even though the release is over the same handler.
  EXPECT_EQ(log, (std::vector<std::string>{"pad.Down", "pad.BeginDrag", "pad.Drag", "pad.Drag", "pad.Up",
                                           "pad.EndDrag"}));
  ASSERT_EQ(rec.received.size(), 6u);
  EXPECT_EQ(rec.received[1].delta, Vector2(10, 0));
  EXPECT_EQ(rec.received[2].delta, Vector2(10, 0));
  EXPECT_EQ(rec.received[3].delta, Vector2(0, 30));
  EXPECT_EQ(rec.received[5].delta, Vector2(4, 0));
  EXPECT_EQ(rec.received[5].pressPosition, start);
  EXPECT_TRUE(rec.received[3].dragging);
}

TEST_F(Routing, InjectedAndScriptedPointersReachTheUiAsPlatformOnesDo) {
  Canvas& canvas = MakeCanvas();
  Image& button = MakeImage(canvas.rectTransform(), "button", {-200, 0});
  Image& pad = MakeImage(canvas.rectTransform(), "pad", {200, 0}, {300, 300});
  Record(button, "button");
  Record(pad, "pad");
  TouchGestures::Instance().Inject({.phase = PointerPhase::Down, .id = 3, .position = centre() + Vector2(-200, 0)});
  // Down and Up are both queued before the step, so a tap that begins and ends within one frame
  // must still give the full sequence.
  TouchGestures::Instance().Inject({.phase = PointerPhase::Up, .id = 3, .position = centre() + Vector2(-200, 0)});
  world.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"button.Down", "button.Up", "button.Click"}));

  log.clear();
  auto* script = GameObject::Create("script")->AddComponent<ScriptedInput>();
  // The pad spans 50 to 350 pixels right of the centre, so the swipe from 150 to 250 stays on it.
  script->Add(FingerPath::Swipe(centre() + Vector2(150, 0), {100, 0}, 0.1f));
  ASSERT_TRUE(world.StepUntil([&] { return script->done(); }, 60));
  // How many Drag events come in between depends on the steps taken, so just the start and the end
  // of the log are compared.
  ASSERT_GE(log.size(), 4u);
  EXPECT_EQ(log.front(), "pad.Down");
  EXPECT_EQ(log[1], "pad.BeginDrag");
  EXPECT_EQ(log.back(), "pad.EndDrag");
}

TEST_F(Routing, AHandlerThatDestroysItsTargetEndsThePressQuietly) {
  // The handler removes its own object at once, so neither the target nor the handler exists any
  // more when the call returns to the event system.
  struct SelfDestroying : Component, IPointerDownHandler {
    void OnPointerDown(const PointerEventData&) override { DestroyImmediate(&gameObject()); }
  };
  Canvas& canvas = MakeCanvas();
  Image& doomed = MakeImage(canvas.rectTransform(), "doomed");
  doomed.gameObject().AddComponent<SelfDestroying>();
  Image& below = MakeImage(canvas.rectTransform(), "below");
  // Moves the recording image behind the doomed one, so that the first press reaches the doomed
  // image.
  below.transform().SetAsFirstSibling();
  Record(below, "below");
  Pointer(PointerPhase::Down, centre());
  // These events belong to a press whose target is gone. They must be dropped, not passed on to
  // the image below, or its Up would show in the log.
  Pointer(PointerPhase::Move, centre() + Vector2(50, 0));
  Pointer(PointerPhase::Up, centre() + Vector2(50, 0));
  // A different pointer in the same frame: its hit test runs after the destruction.
  Pointer(PointerPhase::Down, centre(), 2);
  world.Step();
  EXPECT_EQ(log, std::vector<std::string>{"below.Down"}) << "the second press finds what is left";
}

}  // namespace
}  // namespace engine::testing
