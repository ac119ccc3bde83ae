// The currency display as the content ships it: the currency scene with the Coins asset, its
// painted icon and its sound, a Collect that flies coins into the counter and a Spend; and
// the first scene, which shows a counter only for a currency the content lists.
#include "content/scenes/CurrencyScene.hpp"

#include <fstream>

#include <gtest/gtest.h>

#include "content/registry.hpp"
#include "engine/audio/AudioOutput.hpp"
#include "engine/audio/NullAudioDevice.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/SceneManager.hpp"
#include "game/core/DataAssets.hpp"
#include "game/ui/CurrencyPanelHandler.hpp"
#include "tests/support/World.hpp"

namespace content {
namespace {

using OrvelGames::UI::Currency::CurrencyPanelHandler;

TEST(CurrencyScene, CollectFliesCoinsIntoTheCounterAndSpendCountsDown) {
  engine::testing::World world;
  auto device = std::make_unique<engine::NullAudioDevice>();
  // The audio output takes over the device, so this plain pointer is kept to read the recorded
  // clips and must not be used once the output lets go of the device.
  engine::NullAudioDevice* audio = device.get();
  engine::AudioOutput::Instance().SetDevice(std::move(device));
  RegisterAll();
  engine::SceneManager::LoadScene(kFirstScene);
  world.Step();
  // Loaded on top of the first scene, which stays in place with its systems.
  engine::SceneManager::LoadScene(scenes::CURRENCY_SCENE, engine::LoadSceneMode::Additive);
  world.Step(2);
  EXPECT_FALSE(engine::Log::Contains("Data asset")) << "the currency asset reads cleanly";

  auto* panel = engine::FindObjectOfType<CurrencyPanelHandler>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->currencyText->text(), "0");
  EXPECT_TRUE(panel->currencyImage->sprite().has_value()) << "the painted coin";
  auto* demo = engine::FindObjectOfType<scenes::CurrencyDemo>();
  ASSERT_NE(demo, nullptr);
  EXPECT_TRUE(engine::Log::Contains("Currency scene: Collect button at "));

  demo->Collect();
  // Two seconds give the coins time to land and the counter time to finish; read sooner, the text
  // could still show a number on the way to 25.
  world.StepSeconds(2.0);
  EXPECT_EQ(panel->currencyText->text(), "25");
  bool chimed = false;
  // Other clips may be recorded as well, so the chime is searched for among all of them.
  for (const auto& record : audio->Played()) chimed = chimed || record.clip == "CoinChime";
  EXPECT_TRUE(chimed);

  demo->Spend();
  world.StepSeconds(1.2);
  // The spend takes 10 from the 25 collected.
  EXPECT_EQ(panel->currencyText->text(), "15");
}

TEST(CurrencyScene, TheFirstSceneShowsACounterOnlyForAListedCurrency) {
  // Each pass has a world of its own, so the list registered in the second cannot reach the first.
  for (const bool listed : {false, true}) {
    SCOPED_TRACE(listed ? "Coins listed" : "as shipped");
    engine::testing::World world;
    RegisterAll();
    if (listed) {
      // The list is written to the world's data directory and registered under the content's name
      // for it. This has to happen before the scene loads, as the scene decides then whether to
      // build a counter.
      const auto file = world.dataDir() / "Currencies.json";
      std::ofstream(file) << R"({"shown": ["Coins"]})";
      OrvelGames::DataAssets::Register("Currencies", file);
    }
    engine::SceneManager::LoadScene(kFirstScene);
    world.Step(2);
    auto* panel = engine::FindObjectOfType<CurrencyPanelHandler>();
    // One check serves both passes: no panel as shipped, a panel once Coins is listed.
    EXPECT_EQ(panel != nullptr, listed);
    if (panel != nullptr) {
      EXPECT_EQ(panel->currencyText->text(), "0");
    }
    EXPECT_FALSE(engine::Log::Contains("error"));
  }
}

}  // namespace
}  // namespace content
