// Buttons, toggles and sliders driven by scripted pointers.
#include "engine/core/Objects.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Toggle.hpp"
#include "tests/engine/ui/UiFixture.hpp"

#include <functional>

namespace engine::testing {
namespace {

// Builds a widget on an image in the middle of a panel, so a tap at centre() lands on it, and
// checks state and callbacks after scripted presses. A pointer event is handled during
// world.Step(), while setters called directly show their effect at once. MakeWidget needs the
// panel, and the panel needs the canvas, so the canvas is declared first. Listeners capture locals
// of the test by reference and must not be called after those are gone.
class Widgets : public UiTest {
 protected:
  template <class W>
  W& MakeWidget(const std::string& name, const Vector2& size = {200, 80}) {
    Image& image = MakeImage(panel, name, {0, 0}, size);
    return *image.gameObject().AddComponent<W>();
  }
  Canvas& canvas = MakeCanvas();
  RectTransform& panel = RectTransform::Create("panel", &canvas.rectTransform());
};

TEST_F(Widgets, AButtonClicksOnlyWhenItAndEveryGroupAboveItAreInteractable) {
  struct Case {
    const char* name;
    std::function<void(Button&, RectTransform& panel)> arrange;
    int clicks;
  };
  // A click needs two things: the pointer must hit the button, and the button must be
  // interactable. The last case fails on the first, since a group that does not block raycasts
  // lets the pointer through.
  const Case cases[] = {
      {"interactable", [](Button&, RectTransform&) {}, 1},
      {"not interactable", [](Button& b, RectTransform&) { b.SetInteractable(false); }, 0},
      {"component disabled", [](Button& b, RectTransform&) { b.SetEnabled(false); }, 0},
      {"group above not interactable", [](Button&, RectTransform& p) {
         p.gameObject().AddComponent<CanvasGroup>()->SetInteractable(false);
       }, 0},
      {"inner group ignores the parent groups", [](Button& b, RectTransform& p) {
         p.gameObject().AddComponent<CanvasGroup>()->SetInteractable(false);
         // The inner group cuts the button off from the panel's group, so the setting made one
         // line above no longer reaches it.
         b.gameObject().AddComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
       }, 1},
      {"group above does not block raycasts", [](Button&, RectTransform& p) {
         p.gameObject().AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
       }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Button& button = MakeWidget<Button>("button");
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    c.arrange(button, panel);
    Tap(centre());
    EXPECT_EQ(clicks, c.clicks);
    // Immediate destruction matters here, as the next case puts a new button in the same place. A
    // group added to the button goes with it.
    DestroyImmediate(&button.gameObject());
    // A group on the panel outlives the button and would carry its settings into the next case.
    if (auto* group = panel.GetComponent<CanvasGroup>()) DestroyImmediate(group);
  }
}

TEST_F(Widgets, AButtonTintsItsGraphicWhilePressedAndWhenDisabled) {
  Button& button = MakeWidget<Button>("button");
  Graphic& g = *button.targetGraphic();
  // Without a release the button stays pressed, so the tint can be read in between.
  Pointer(PointerPhase::Down, centre());
  world.Step();
  EXPECT_EQ(g.tint(), button.colors().pressed);
  // The button spans x 440 to 640 and the release is at 1040, so the pressed tint must also end
  // when the pointer comes up elsewhere.
  Pointer(PointerPhase::Up, centre() + Vector2(500, 0));
  world.Step();
  EXPECT_EQ(g.tint(), button.colors().normal);
  auto* group = panel.gameObject().AddComponent<CanvasGroup>();
  group->SetInteractable(false);
  // No step in between: a change in a group above reaches the button's tint at once.
  EXPECT_EQ(g.tint(), button.colors().disabled);
  group->SetInteractable(true);
  EXPECT_EQ(g.tint(), button.colors().normal);
}

TEST_F(Widgets, AListenerMayDestroyItsButton) {
  Button& button = MakeWidget<Button>("close");
  int calls = 0;
  // After the tap the button reference is dangling, so the checks use only the local count and a
  // raycast.
  button.onClick.AddListener([&] { DestroyImmediate(&button.gameObject()); });
  button.onClick.AddListener([&] { ++calls; });
  Tap(centre());
  EXPECT_EQ(calls, 1) << "the rest of the listeners still run";
  // The panel has no graphic of its own, so with the button gone nothing is left to hit.
  EXPECT_EQ(EventSystem::current().Raycast(centre()), nullptr);
}

TEST_F(Widgets, AToggleFlipsOnClickShowsItsMarkAndReportsEveryChange) {
  Toggle& toggle = MakeWidget<Toggle>("toggle");
  Image& mark = MakeImage(*toggle.GetComponent<RectTransform>(), "mark", {0, 0}, {40, 40});
  toggle.SetGraphic(&mark);
  // Handing over the mark applies the current state to it straight away, and the toggle starts
  // off.
  EXPECT_FALSE(mark.enabled());
  std::vector<bool> changes;
  toggle.onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
  Tap(centre());  // the mark is a raycast target; the click bubbles up to the toggle
  EXPECT_TRUE(toggle.isOn());
  EXPECT_TRUE(mark.enabled());
  Tap(centre());
  // Turns the toggle back on silently after the second tap turned it off, so the next call asks
  // for the value it already has.
  toggle.SetIsOnWithoutNotify(true);
  toggle.SetIsOn(true);  // no change
  toggle.SetInteractable(false);
  Tap(centre());
  // Just the two taps are reported. The silent set, the repeated value and the tap on a toggle
  // that is not interactable add nothing.
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
  EXPECT_TRUE(toggle.isOn());
}

TEST_F(Widgets, ASliderFollowsThePointerAndKeepsItsValueInRange) {
  Slider& slider = MakeWidget<Slider>("slider", {400, 40});  // x from 340 to 740
  RectTransform& fillArea = RectTransform::Create("fill area", slider.GetComponent<RectTransform>());
  fillArea.SetAnchors({0, 0}, {1, 1});
  // Stretched anchors with no size delta make the area as wide as the slider, so an anchor of 0.8
  // inside it lies at 0.8 of the slider's 400 pixels.
  fillArea.SetSizeDelta({0, 0});
  RectTransform& fill = RectTransform::Create("fill", &fillArea);
  fill.SetSizeDelta({0, 0});
  RectTransform& handle = RectTransform::Create("handle", &fillArea);
  handle.SetSizeDelta({20, 0});
  slider.SetFillRect(&fill);
  slider.SetHandleRect(&handle);
  std::vector<float> values;
  slider.onValueChanged.AddListener([&](float v) { values.push_back(v); });

  // (440 - 340) / 400 = 0.25 on the starting range of 0 to 1.
  Pointer(PointerPhase::Down, {440, 960});
  world.Step();
  EXPECT_FLOAT_EQ(slider.value(), 0.25f) << "a press sets the value at once";
  Pointer(PointerPhase::Move, {442, 960});
  world.Step();
  EXPECT_FLOAT_EQ(slider.value(), 0.255f) << "dragging has no threshold";
  // The pointer is far past the right end at 740, yet the drag still belongs to the slider.
  Pointer(PointerPhase::Move, {1000, 980});
  world.Step();
  EXPECT_FLOAT_EQ(slider.value(), 1.0f) << "clamped at the end";
  Pointer(PointerPhase::Up, {1000, 980});
  world.Step();
  // One report for the press and one for each move; the release changes nothing.
  EXPECT_EQ(values.size(), 3u);
  EXPECT_FLOAT_EQ(fill.anchorMax().x, 1.0f);

  slider.SetMaxValue(10);
  slider.SetWholeNumbers(true);
  // Drops what was recorded so far, including anything the two setters above may have reported.
  values.clear();
  Tap({640, 960});  // three quarters along: 7.5
  EXPECT_FLOAT_EQ(slider.value(), 8.0f);
  // The fill follows the rounded value, 8 / 10, and not the pointer's 0.75.
  EXPECT_FLOAT_EQ(fill.anchorMax().x, 0.8f);
  EXPECT_FLOAT_EQ(handle.anchorMin().x, 0.8f);
  EXPECT_NEAR(handle.GetScreenRect().center().x, 340 + 0.8f * 400, 1e-3f);
  slider.SetValue(8.2f);  // rounds to the same value: no change
  // Clamped to the minimum of 0, which is a change from 8 and so is reported.
  slider.SetValue(-3);
  EXPECT_EQ(values, (std::vector<float>{8.0f, 0.0f}));

  slider.SetDirection(SliderDirection::RightToLeft);
  // Counted from the right, 440 is 300 of 400 pixels along, so 7.5 rounds to 8 again. The fill now
  // grows from the right and starts at 1 - 0.8 = 0.2.
  Tap({440, 960});
  EXPECT_FLOAT_EQ(slider.value(), 8.0f);
  EXPECT_FLOAT_EQ(fill.anchorMin().x, 0.2f);
}

}  // namespace
}  // namespace engine::testing
