// Currency balances in the save data and the score system's numbers and events.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/events/ScoreEvents.hpp"
#include "game/persistence/CurrencySystem.hpp"
#include "game/persistence/SaveSystem.hpp"
#include "game/persistence/ScoreSystem.hpp"
#include "tests/support/World.hpp"

namespace OrvelGames::Systems {
namespace {

using Currency::CurrencyData;
using EventSystem::EventManager;

// A base class listed before the test class, so the engine world is built before the fixture's
// members and outlives them.
struct WorldBase {
  engine::testing::World world;
};

class CurrencyTest : public WorldBase, public ::testing::Test {
 protected:
  CurrencyData gold{{.key = "Gold"}};
  std::vector<std::pair<double, bool>> updates;

  void SetUp() override {
    // Keeps the delta and the instant flag of each plain change, in order, so that tests can check
    // both the values and how many calls there were.
    gold.OnVisibleCurrencyUpdate.Add([this](double delta, bool instant) {
      updates.emplace_back(delta, instant);
    });
  }
  SaveSystem& save() { return *Orvel::GetSystem<SaveSystem>(); }
};

TEST_F(CurrencyTest, NeverStoredReadsZeroAndAddingStoresUnderTheCurrencyKey) {
  EXPECT_EQ(gold.Currency(), 0.0);
  EXPECT_EQ(gold.AddCurrency(10, false), 10.0);
  // The default of -1 tells a key that is missing from a balance that was stored as zero.
  EXPECT_EQ(save().Get<double>("Orvel.Currency.Gold", -1.0), 10.0);
  EXPECT_EQ(gold.AddCurrency(-4, true), 6.0);
  EXPECT_EQ(updates, (std::vector<std::pair<double, bool>>{{10.0, false}, {-4.0, true}}));
}

TEST_F(CurrencyTest, BalanceBelowZeroIsStoredAsZeroButTheDeltaIsTheRequestedOne) {
  gold.SetCurrency(3.0);
  EXPECT_EQ(gold.SetCurrency(-5.0, false), 0.0);
  EXPECT_EQ(save().Get<double>("Orvel.Currency.Gold", -1.0), 0.0);
  ASSERT_EQ(updates.size(), 1u);
  // The delta is what was asked for, -5 - 3 = -8, although the balance moves only from 3 to 0. It
  // is the first entry, so setting the balance to 3 without a flag did not call the slot.
  EXPECT_EQ(updates[0].first, -8.0);

  double flowDelta = 0.0;
  engine::Vector2 flowFrom{0.0f};
  bool completed = false;
  // With this slot set, an addition that carries a position goes to it. The slot has to call done,
  // since that is how the caller's own callback gets run.
  gold.OnCurrencyUpdateFlow = [&](double delta, engine::Vector2 from, std::function<void()> done) {
    flowDelta = delta;
    flowFrom = from;
    done();
  };
  EXPECT_EQ(gold.AddCurrency(7.0, {3.0f, 4.0f}, [&] { completed = true; }), 7.0);
  EXPECT_EQ(flowDelta, 7.0);
  EXPECT_EQ(flowFrom, engine::Vector2(3.0f, 4.0f));
  EXPECT_TRUE(completed);
  EXPECT_EQ(updates.size(), 1u) << "a flow update does not call the plain slot";

  // With the slot empty, the same overload falls back on the plain callbacks with instant as
  // false, and runs the completion itself: 7 + 2 = 9.
  gold.OnCurrencyUpdateFlow = nullptr;
  completed = false;
  EXPECT_EQ(gold.AddCurrency(2.0, {0.0f, 0.0f}, [&] { completed = true; }), 9.0);
  EXPECT_TRUE(completed) << "with no display flying it, the caller still hears the end";
  ASSERT_EQ(updates.size(), 2u);
  EXPECT_EQ(updates[1], (std::pair<double, bool>{2.0, false})) << "and displays count the change";
}

TEST_F(CurrencyTest, ABalanceStoredAsAnotherTypeWarnsAndFallsBack) {
  struct Case {
    engine::serial::Value stored;
    double read;
  };
  // The numeric types are converted to a double of the same value, while text and a bool read as
  // zero. A warning is logged in both cases.
  const Case cases[] = {
      {std::int32_t{500}, 500.0},
      {std::int64_t{7}, 7.0},
      {2.5f, 2.5},
      {"lots", 0.0},
      {true, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.TypeName());
    // Without clearing, the warning of an earlier case could stand in for one that did not come.
    engine::Log::ClearCapture();
    save().Set<engine::serial::Value>("Orvel.Currency.Gold", c.stored);
    EXPECT_EQ(gold.Currency(), c.read);
    EXPECT_TRUE(engine::Log::Contains("Currency 'Orvel.Currency.Gold' is stored as " +
                                      c.stored.TypeName()));
    EXPECT_EQ(gold.AddCurrency(1.0, false), c.read + 1.0) << "a change stores a double again";
    EXPECT_EQ(save().Get<double>("Orvel.Currency.Gold", -1.0), c.read + 1.0);
  }
}

TEST_F(CurrencyTest, EveryUpdateCallbackHearsAChangeAndOneCanRemoveItself) {
  std::vector<std::string> heard;
  int second = 0;
  gold.OnVisibleCurrencyUpdate.Add([&](double, bool) { heard.push_back("first"); });
  // The id is captured by reference, because it is known only once Add has returned. It is set by
  // the time the first change calls the lambda, which then removes itself in the middle of the
  // round of callbacks.
  second = gold.OnVisibleCurrencyUpdate.Add([&](double, bool) {
    heard.push_back("second");
    gold.OnVisibleCurrencyUpdate.Remove(second);
  });
  gold.AddCurrency(1.0, false);
  gold.AddCurrency(1.0, false);
  // The first change reaches both and the second just the one that is left. The fixture's own
  // callback, added earlier, hears both.
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "second", "first"}));
  EXPECT_EQ(updates.size(), 2u);
}

TEST_F(CurrencyTest, AnAssetReadsEveryFieldAndNamesABadOne) {
  // Field names have to match letter for letter, willAbbrivate and currenyPerPoint included, since
  // an unknown field is an error, as the last bad input below shows.
  const CurrencyData coins = CurrencyData::FromJson(nlohmann::json::parse(R"({
    "key": "Coins", "icon": "Coin", "sound": "CurrencyUpdate", "willAbbrivate": false,
    "specialFormat": "x{0}", "currenyPerPoint": 2.5, "maxAmount": 99})"));
  EXPECT_EQ(coins.Key(), "Coins");
  EXPECT_EQ(coins.IconName(), "Coin");
  EXPECT_EQ(coins.SoundName(), "CurrencyUpdate");
  EXPECT_FALSE(coins.WillAbbrivate());
  EXPECT_TRUE(coins.WillFormat());
  EXPECT_EQ(coins.SpecialFormat(), "x{0}");
  EXPECT_TRUE(coins.WillTrackFlow());
  EXPECT_EQ(coins.CurrencyPerPoint(), 2.5);
  EXPECT_EQ(coins.MaxAmount(), 99u);
  EXPECT_FALSE(coins.IconSprite().has_value()) << "the content resolves the icon";
  EXPECT_EQ(coins.Sound(), nullptr);
  // A value out of range, a value of the wrong type and an unknown field: each makes the whole
  // asset fail with an exception.
  for (const char* bad : {R"({"maxAmount": -1})", R"({"key": 5})", R"({"price": 1})"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(CurrencyData::FromJson(nlohmann::json::parse(bad)), std::runtime_error);
  }
}

TEST_F(CurrencyTest, CurrencyIsFoundByExactKeyFirstInTheList) {
  CurrencyData otherGold{{.key = "Gold"}};
  CurrencyData gems{{.key = "Gems"}};
  auto* system = Orvel::GetSystem<Currency::CurrencySystem>();
  // The list holds plain pointers to objects that belong to the test. Two of them share the key
  // Gold, and the earlier one is found; upper and lower case differ, and a miss gives null.
  system->currencyScriptables = {&gems, &gold, &otherGold};
  EXPECT_EQ(system->GetCurrency("Gold"), &gold);
  EXPECT_EQ(system->GetCurrency("gold"), nullptr);
  EXPECT_EQ(system->GetCurrency("Silver"), nullptr);
}

// Listens to the three score events and copies their numbers into one list, so that a test can
// check both order and values afterwards. The handlers are registered before the score system is
// asked for, and have to be removed in TearDown because the event manager was given this object's
// address.
class ScoreTest : public WorldBase, public ::testing::Test {
 protected:
  struct Sent {
    std::string event;
    double current;
    double previous;
    double final;
    double best;
  };
  std::vector<Sent> sent;
  std::vector<Scores::Events::ScoreAddedEvent> kept;  // records as a handler may keep them
  Scores::ScoreSystem* scores = nullptr;

  void OnAdded(const Scores::Events::ScoreAddedEvent& e) {
    Record("added", e.Scores);
    kept.push_back(e);
  }
  void OnNewBest(const Scores::Events::ScoreNewBestEvent& e) { Record("best", e.Scores); }
  // The zeros are fillers and are not read from the event.
  void OnReset(const Scores::Events::ScoreResetEvent&) { sent.push_back({"reset", 0, 0, 0, 0}); }
  void Record(const char* event, const Scores::Scores& s) {
    sent.push_back({event, s.CurrentScore(), s.PreviousScore(), s.FinalScore(), s.BestScore()});
  }

  void SetUp() override {
    EventManager::RegisterHandler<&ScoreTest::OnAdded>(this);
    EventManager::RegisterHandler<&ScoreTest::OnNewBest>(this);
    EventManager::RegisterHandler<&ScoreTest::OnReset>(this);
    scores = Orvel::GetSystem<Scores::ScoreSystem>();
  }
  void TearDown() override {
    EventManager::UnregisterHandler<&ScoreTest::OnAdded>(this);
    EventManager::UnregisterHandler<&ScoreTest::OnNewBest>(this);
    EventManager::UnregisterHandler<&ScoreTest::OnReset>(this);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const Sent& s : sent) {
      names.push_back(s.event);
    }
    return names;
  }
};

TEST_F(ScoreTest, NewBestSendsBothEventsAndEqualingTheBestOnlyTheAddition) {
  scores->Add(5);
  EXPECT_EQ(Names(), (std::vector<std::string>{"added", "best"}));
  EXPECT_EQ(sent[1].best, 5.0);
  // The running score goes back to 0 while the best stays at 5. Adding 5 then equals the best
  // without passing it, and a new best has to be greater.
  scores->SetCurrentScore(0.0);
  sent.clear();
  scores->Add(5);
  EXPECT_EQ(Names(), (std::vector<std::string>{"added"}));
  EXPECT_EQ(scores->GetSavedScores().FinalScore, 5.0);
}

TEST_F(ScoreTest, AKeptEventStillHoldsTheScoresItWasSentWith) {
  scores->Add(5);
  scores->Add(7);
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].Scores, Scores::Scores(5.0, 0.0, 5.0, 5.0));
  // 5 + 7 = 12, with 5 as the previous score. If a kept event shared the system's live scores, the
  // first one would read 12 as well.
  EXPECT_EQ(kept[1].Scores, Scores::Scores(12.0, 5.0, 12.0, 12.0));
}

TEST_F(ScoreTest, RunningScoreNeverGoesBelowZero) {
  scores->Add(4);
  sent.clear();
  scores->Add(-10);
  ASSERT_EQ(Names(), (std::vector<std::string>{"added"}));
  // 4 - 10 would be -6 and is held at 0, while the best keeps its 4. The addition is still
  // announced, with 4 as the previous score.
  EXPECT_EQ(sent[0].previous, 4.0);
  EXPECT_EQ(sent[0].current, 0.0);
  EXPECT_EQ(sent[0].final, 0.0);
  EXPECT_EQ(sent[0].best, 4.0);
  scores->SetCurrentScore(-3.0);
  EXPECT_EQ(scores->CurrentScore(), 0.0);
}

TEST_F(ScoreTest, ResetClearsTheSavedBestToo) {
  scores->Add(9);
  scores->Reset();
  EXPECT_EQ(Names().back(), "reset");
  EXPECT_EQ(scores->CurrentScore(), 0.0);
  EXPECT_EQ(scores->PreviousScore(), 0.0);
  EXPECT_EQ(scores->GetSavedScores().BestScore, 0.0);
  sent.clear();
  // Against the old best of 9 a score of 1 would send the addition alone; the second event shows
  // that the best really went back to 0.
  scores->Add(1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"added", "best"}));
}

}  // namespace
}  // namespace OrvelGames::Systems
