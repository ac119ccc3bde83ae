// The currency counter on a real engine: its number formats, the one-second count and a
// change during it, inactive and disabled counters, two counters of one currency, the spend
// and price-check events, and flights of icons from a world point to the counter's icon,
// also when the scheduler kills them on the way.
#include <gtest/gtest.h>

#include "engine/core/Objects.hpp"
#include "engine/render/Camera.hpp"
#include "engine/routine/Timing.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/core/EventExtensions.hpp"
#include "game/ui/CurrencyPanelHandler.hpp"
#include "tests/game/audio/AudioWorld.hpp"

namespace OrvelGames::UI::Currency {
namespace {

using Systems::Currency::CurrencyData;
using Systems::Currency::CurrencyDef;
using Systems::Currency::Events::CurrencySpentEvent;
using Systems::Currency::Events::IsCurrencyEnoughEvent;

// Records, late in every frame, where the flying icons are on the screen.
class FlightProbe : public engine::Component {
 public:
  // Must be set before the first icon appears: LateUpdate tests the name first and then calls
  // through this pointer.
  engine::Canvas* canvas = nullptr;
  // Screen points from the latest frame that still had icons, in the order the search returned
  // them.
  std::vector<engine::Vector2> last;
  void LateUpdate() override {
    std::vector<engine::Vector2> now;
    for (auto* image : engine::FindObjectsOfType<engine::Image>()) {
      engine::Vector2 screen{0.0f};
      if (image->gameObject().name() == "CurrencyParticle" && canvas->WorldToScreenPoint(image->transform().position(), screen)) {
        now.push_back(screen);
      }
    }
    // An empty frame does not overwrite the record, so the end points of the flight can still be
    // read after the icons are destroyed.
    if (!now.empty()) last = now;
  }
};

// Puts a counter on a canvas drawn by its own camera, next to a main camera that sees the world.
// The currencies are members of the fixture and the counters point at them, so each test gets
// fresh balances.
class CurrencyPanel : public Systems::AudioSystems::testing::AudioWorld, public ::testing::Test {
 protected:
  // Declared before coins, which keeps a pointer to it, so it is destroyed after them. Its clip is
  // the one Chimes looks for in the played records.
  Systems::AudioSystems::Sound chime{{.type = Systems::AudioSystems::SoundType::CurrencyUpdate,
                                      .name = "Chime", .clip = other}};
  CurrencyData coins{{.key = "Coins"}};
  CurrencyData gems{{.key = "Gems"}};
  engine::Canvas* canvas = nullptr;

  CurrencyPanel() : AudioWorld({.fps = 50.0, .dataDir = {}}) {
    coins.SetSound(&chime);
    engine::GameObject* main = engine::GameObject::Create("MainCamera");
    main->SetTag("MAINCamera");
    // The main camera looks down at the origin at an angle, while the UI camera stands 100 units
    // to the side. World positions on the canvas therefore do not match those in the scene, and
    // the two can be compared only as screen points.
    main->transform().SetPosition({0.0f, 6.0f, -8.0f});
    main->transform().LookAt({0.0f, 0.0f, 0.0f});
    main->AddComponent<engine::Camera>();
    engine::GameObject* ui = engine::GameObject::Create("UICamera");
    ui->SetTag("UICamera");
    ui->transform().SetPosition({100.0f, 0.0f, 0.0f});
    auto* uiCamera = ui->AddComponent<engine::Camera>();
    engine::RectTransform& root = engine::RectTransform::Create("Canvas");
    canvas = root.gameObject().AddComponent<engine::Canvas>();
    canvas->SetRenderMode(engine::CanvasRenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(uiCamera);
    // In this render mode the canvas lies on a plane 10 units in front of the UI camera, so its
    // elements have real world positions to convert.
    canvas->SetPlaneDistance(10.0f);
  }

  // The counters go before the currencies they show.
  ~CurrencyPanel() override {
    // The argument true brings in inactive counters too, since some tests end with theirs switched
    // off. Destruction is immediate because the currencies die as soon as this destructor returns,
    // and a delayed one would come too late.
    for (auto* panel : engine::FindObjectsOfType<CurrencyPanelHandler>(true)) {
      engine::DestroyImmediate(&panel->gameObject());
    }
  }

  // Builds a counter with its label on the root and its icon on a child, bound to the given
  // currency. The currency must outlive the counter.
  CurrencyPanelHandler& Panel(CurrencyData& currency, const char* name = "Panel") {
    engine::RectTransform& rect = engine::RectTransform::Create(name, &canvas->rectTransform());
    // The object is switched off while it is assembled, so the handler is first enabled at the
    // end, when its currency, text and image are set. Enabling it earlier would run it with those
    // fields still empty.
    rect.gameObject().SetActive(false);
    rect.SetSizeDelta({300.0f, 100.0f});
    rect.SetAnchoredPosition({0.0f, 700.0f});
    engine::RectTransform& icon = engine::RectTransform::Create("Icon", &rect);
    icon.SetSizeDelta({100.0f, 100.0f});
    icon.SetAnchoredPosition({-100.0f, 0.0f});
    auto* panel = rect.gameObject().AddComponent<CurrencyPanelHandler>();
    panel->currencyData = &currency;
    panel->currencyText = rect.gameObject().AddComponent<engine::Text>();
    panel->currencyImage = icon.gameObject().AddComponent<engine::Image>();
    rect.gameObject().SetActive(true);
    return *panel;
  }
  // The text on the label, which can lag behind ShownCurrency: the tests compare the two on
  // purpose.
  static const std::string& Label(const CurrencyPanelHandler& panel) { return panel.currencyText->text(); }
  // Counts plays by clip name, so a test that played the same clip for another reason would raise
  // the number too.
  std::size_t Chimes() const {
    std::size_t n = 0;
    for (const auto& record : audioDevice->Played()) n += record.clip == "Other" ? 1 : 0;
    return n;
  }
};

// Abbreviation comes first, then grouping by thousands, then plain digits; specialFormat wraps
// whichever text results.
TEST(CurrencyFormat, NumbersAreAbbreviatedGroupedOrPlainAndWrapped) {
  engine::testing::World world;
  struct Case {
    CurrencyDef def;
    double value;
    const char* shown;
  };
  // The cases without flags show that abbreviation is on by default, starting somewhere above 999.
  // With it off, the fraction is dropped, so 1234567.4 ends in 567 and 0.4 reads 0. Each {0} in a
  // special format is replaced, and a format of blanks counts as none.
  const Case cases[] = {
      {{.key = "A"}, 0.0, "0"},
      {{.key = "A"}, 999.0, "999"},
      {{.key = "A"}, 1500.0, "1.50k"},
      {{.key = "A"}, 2'500'000.0, "2.50m"},
      {{.key = "A", .willAbbrivate = false}, 1'234'567.4, "1,234,567"},
      {{.key = "A", .willAbbrivate = false}, 0.0, "0"},
      {{.key = "A", .willAbbrivate = false, .willFormat = false}, 1'234'567.4, "1234567"},
      {{.key = "A", .willAbbrivate = false, .willFormat = false}, 0.0, "0"},
      {{.key = "A", .willAbbrivate = false, .willFormat = false}, 0.4, "0"},
      {{.key = "A", .specialFormat = "x{0} coins"}, 1500.0, "x1.50k coins"},
      {{.key = "A", .willAbbrivate = false, .specialFormat = "{0}/{0}"}, 1000.0, "1,000/1,000"},
      {{.key = "A", .specialFormat = "   "}, 12.0, "12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.shown));
    EXPECT_EQ(CurrencyPanelHandler::Format(CurrencyData(c.def), c.value), c.shown);
  }
}

// Follows the label and the shown number through two overlapping counts, 40 to 140 and then on to
// 190.
TEST_F(CurrencyPanel, ACountReachesTheBalanceInOneSecondAndASecondChangeEndsAtTheSum) {
  coins.SetCurrency(40.0);
  CurrencyPanelHandler& panel = Panel(coins);
  EXPECT_EQ(Label(panel), "40");
  coins.AddCurrency(100.0, false);
  EXPECT_TRUE(panel.IsCounting());
  // Half of the one-second count has run, so the label must lie strictly between the ends. No
  // exact value is expected, which leaves the easing free to change.
  world.StepSeconds(0.5);
  const double midway = std::stod(Label(panel));
  EXPECT_GT(midway, 40.0);
  EXPECT_LT(midway, 140.0);

  // Arrives with the first count half done. The shown number goes to 140 at once, and a new count
  // of a full second covers the last 50.
  coins.AddCurrency(50.0, false);
  EXPECT_EQ(panel.ShownCurrency(), 140.0) << "the first count jumps to its end";
  // 0.9 s after the second change the count is still running, and at 1.1 s it is over. Had the
  // second change kept the first count's clock, it would have ended before this check.
  world.StepSeconds(0.9);
  EXPECT_TRUE(panel.IsCounting());
  EXPECT_LT(std::stod(Label(panel)), 190.0);
  world.StepSeconds(0.2);
  EXPECT_FALSE(panel.IsCounting());
  EXPECT_EQ(Label(panel), "190");
  EXPECT_EQ(panel.ShownCurrency(), coins.Currency());
  EXPECT_EQ(Chimes(), 2u) << "each change plays the currency's sound";

  coins.AddCurrency(-30.0, true);
  EXPECT_EQ(Label(panel), "160") << "an instant change shows at once";
}

// The number and the label part ways here: disabling finishes the number at 100 and leaves the
// label at its mid-count text until the counter is enabled again.
TEST_F(CurrencyPanel, ADisabledCounterCompletesItsCountAndReadsTheBalanceWhenEnabled) {
  CurrencyPanelHandler& panel = Panel(coins);
  coins.AddCurrency(100.0, false);
  world.StepSeconds(0.3);
  const std::string shownWhenDisabled = Label(panel);
  panel.gameObject().SetActive(false);
  EXPECT_EQ(panel.ShownCurrency(), 100.0) << "disabling completes the count in the numbers";
  EXPECT_EQ(Label(panel), shownWhenDisabled) << "but not on the label";
  // Made while the counter is off, so the balance moves to 120 without it. The label can learn of
  // this only by reading the balance on enabling.
  coins.AddCurrency(20.0, false);
  panel.gameObject().SetActive(true);
  EXPECT_EQ(Label(panel), "120") << "enabling rewrites the label from the balance";
}

TEST_F(CurrencyPanel, AChangeWhileTheCounterIsInactiveShowsAtOnce) {
  CurrencyPanelHandler& panel = Panel(coins);
  engine::GameObject* folder = engine::GameObject::Create("Folder");
  // Switching off the parent leaves the counter's own active flag on, so the handler has to look
  // at its state in the hierarchy. The update is then called directly, with no event in between.
  panel.transform().SetParent(&folder->transform());
  panel.OnVisibleCurrencyUpdate(0.0, false);
  folder->SetActive(false);
  // Not instant by its argument, yet no count starts: label and number both go straight to 75.
  panel.OnVisibleCurrencyUpdate(75.0, false);
  EXPECT_FALSE(panel.IsCounting());
  EXPECT_EQ(Label(panel), "75");
  EXPECT_EQ(panel.ShownCurrency(), 75.0);
}

// Plain updates reach both counters, but the flow handler belongs to the one enabled last. Both
// taking it would fly two sets of icons and report completion twice.
TEST_F(CurrencyPanel, TwoCountersBothHearChangesButOnlyTheLastEnabledTakesFlows) {
  CurrencyPanelHandler& first = Panel(coins, "First");
  CurrencyPanelHandler& second = Panel(coins, "Second");
  coins.AddCurrency(10.0, true);
  EXPECT_EQ(Label(first), "10");
  EXPECT_EQ(Label(second), "10");

  int completions = 0;
  coins.AddCurrency(5.0, {0.0f, 0.0f}, [&] { ++completions; });
  // Two seconds leave room for the flight and for the count that follows it.
  world.StepSeconds(2.0);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Label(first), "15") << "the flow ends in a plain update both hear";
  EXPECT_EQ(Label(second), "15");

  // The older counter goes first on purpose: by now the flow handler is the second's, and
  // disabling the first must not remove it. Only when its owner is disabled does the handler
  // become empty.
  first.gameObject().SetActive(false);
  ASSERT_TRUE(static_cast<bool>(coins.OnCurrencyUpdateFlow)) << "the first does not clear the second's flow";
  second.gameObject().SetActive(false);
  EXPECT_FALSE(static_cast<bool>(coins.OnCurrencyUpdateFlow));
}

TEST_F(CurrencyPanel, SpendingCountsDownAndEachCounterAnswersThePriceCheck) {
  coins.SetCurrency(50.0);
  // Less than the 20 spent below, so this balance stops at 0 and does not go to -15.
  gems.SetCurrency(5.0);
  CurrencyPanelHandler& coinPanel = Panel(coins);
  Panel(gems, "Gems");
  EventExtensions::Send(CurrencySpentEvent::Create(20.0f));
  EXPECT_EQ(coins.Currency(), 30.0);
  EXPECT_EQ(gems.Currency(), 0.0) << "the event names no currency: every counter spends";
  EXPECT_TRUE(coinPanel.IsCounting()) << "spending counts down";
  world.StepSeconds(1.1);
  EXPECT_EQ(Label(coinPanel), "30");

  int enough = 0;
  int short_ = 0;
  // Both counters answer the one event: coins with 30 can pay 10 and gems with 0 cannot, hence one
  // call of each callback.
  EventExtensions::Send(IsCurrencyEnoughEvent::Create(10.0f, [&] { ++enough; }, [&] { ++short_; }));
  EXPECT_EQ(enough, 1);
  EXPECT_EQ(short_, 1);
  // With a price of 1 coins would report enough and gems too little, so both missing callbacks are
  // reached and must be tolerated.
  EventExtensions::Send(IsCurrencyEnoughEvent::Create(1.0f, nullptr, nullptr));
}

// The balance is stored at once, but the label waits at 0 until the icons have landed, and the
// count starts from there.
TEST_F(CurrencyPanel, IconsFlyFromTheWorldPointToTheIconAndThenCount) {
  CurrencyPanelHandler& panel = Panel(coins);
  // z is 0 because AddCurrency takes just x and y of the world point.
  const engine::Vector3 from{1.5f, 0.5f, 0.0f};
  auto* main = Systems::Orvel::GetSystem<Systems::Cameras::CameraSystem>()->MainCamera();
  coins.AddCurrency(30.0, {from.x, from.y}, {});
  EXPECT_EQ(coins.Currency(), 30.0) << "stored before the icons fly";
  EXPECT_EQ(Label(panel), "0");

  // Searches afresh on each call and returns raw pointers, which hold only until the icons are
  // destroyed.
  const auto icons = [&] {
    std::vector<engine::Transform*> found;
    for (auto* image : engine::FindObjectsOfType<engine::Image>()) {
      if (image->gameObject().name() == "CurrencyParticle") found.push_back(&image->transform());
    }
    return found;
  };
  ASSERT_EQ(icons().size(), 10u);
  engine::Vector2 start{0.0f};
  // The icon is on the canvas and the starting point is in the scene, so each is projected through
  // its own camera. They must meet on the same pixel, within half a pixel.
  ASSERT_TRUE(canvas->WorldToScreenPoint(icons()[0]->position(), start));
  const engine::Vector3 expected = main->WorldToScreenPoint(from);
  EXPECT_NEAR(start.x, expected.x, 0.5f);
  EXPECT_NEAR(start.y, expected.y, 0.5f);

  // The icons are gone when the 0.8 s are over, so their end points have to be recorded by a
  // component running inside those frames.
  auto* probe = engine::GameObject::Create("Probe")->AddComponent<FlightProbe>();
  probe->canvas = canvas;
  world.StepSeconds(0.8);
  engine::Vector2 target{0.0f};
  ASSERT_TRUE(canvas->WorldToScreenPoint(panel.currencyImage->transform().position(), target));
  ASSERT_EQ(probe->last.size(), 10u);
  for (const engine::Vector2& end : probe->last) {
    EXPECT_NEAR(end.x, target.x, 0.5f);
    EXPECT_NEAR(end.y, target.y, 0.5f);
  }
  EXPECT_TRUE(icons().empty());
  // The flight took less than 0.8 s and the count has begun, so another 1.1 s is enough to finish
  // it.
  EXPECT_TRUE(panel.IsCounting());
  world.StepSeconds(1.1);
  EXPECT_EQ(Label(panel), "30");
}

TEST_F(CurrencyPanel, AFlightKilledByTheSchedulerStillRemovesItsIconsAndCounts) {
  CurrencyPanelHandler& panel = Panel(coins);
  bool completed = false;
  // The flight is cut at 0.2 s, well before the icons could land. Killing it must still run its
  // clean-up and the completion callback, within KillAll itself.
  coins.AddCurrency(12.0, {0.0f, 0.0f}, [&] { completed = true; });
  world.StepSeconds(0.2);
  engine::Timing::KillAll();
  EXPECT_TRUE(completed);
  // One more frame lets the destruction of the icons take effect before they are searched for.
  world.Step();
  for (auto* image : engine::FindObjectsOfType<engine::Image>()) {
    EXPECT_NE(image->gameObject().name(), "CurrencyParticle");
  }
  // The count begins after the kill and so runs its full second undisturbed.
  world.StepSeconds(1.1);
  EXPECT_EQ(Label(panel), "12") << "the label reaches the balance";
}

}  // namespace
}  // namespace OrvelGames::UI::Currency
