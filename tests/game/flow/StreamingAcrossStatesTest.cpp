// Streaming while the game leaves the Ready state: leaving it kills every routine of the global
// scheduler, but loads already started still complete, with their progress reports, their
// reference counts and everything that awaits them; the game's own routines that await a
// load stop as any routine of that scheduler does.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <vector>

#include "engine/routine/Timing.hpp"
#include "engine/stream/AssetStreaming.hpp"
#include "game/flow/AssetLoadSystem.hpp"
#include "tests/game/flow/FlowWorld.hpp"

namespace OrvelGames::Systems::testing {
namespace {

using AssetLoading::AssetLoadManager;
using AssetLoading::AssetLoadSystem;
using AssetLoading::SceneLoadManager;
using engine::AssetStreaming;

// The catalog text in the test repeats this path as the scene's location, so the two have to
// change together.
constexpr const char* EXTRA_SCENE = "Scenes/Extra.scene";

TEST(StreamingAcrossStates, LoadsStartedInReadyCompleteAfterTheGameLeavesIt) {
  FlowWorld game(FlowOptions{.extraScenes = {{EXTRA_SCENE, [](engine::Scene) { engine::GameObject::Create("Extra"); }}}});
  ASSERT_TRUE(game.StepUntilLevelLoaded(1));
  ASSERT_NE(dynamic_cast<GameStates::GameReadyState*>(game.states_().CurrentGameState()), nullptr);

  // The streaming state is static and outlasts a world. It is cleared here so that start-up loads
  // do not show in the counts, and again at the end so that nothing is carried into another test.
  AssetStreaming::Reset();
  SceneLoadManager::Reset();
  AssetLoadManager::Reset();
  // Six frames' worth of bytes cannot be read in the two steps taken in Ready, so the load is
  // still running when the state changes.
  std::ofstream(game.world.dataDir() / "big.txt") << std::string(6 * AssetStreaming::BYTES_PER_FRAME, 'x');
  AssetStreaming::SetCatalog(engine::AssetCatalog::Parse(
      R"({"assets": [{"key": "Big", "location": "big.txt", "type": "Text"}],
          "scenes": [{"key": "Extra", "location": "Scenes/Extra.scene"}]})",
      "test", game.world.dataDir()));
  auto* system = engine::GameObject::Create("AssetLoadSystem")->AddComponent<AssetLoadSystem>();

  std::vector<float> progress;
  const auto text = system->LoadAssetAsync<engine::TextAsset>({"Big"}, engine::MergeMode::Union,
                                                              [&](float p) { progress.push_back(p); });
  const auto scene = system->LoadSceneAsync("Extra", engine::LoadSceneMode::Additive);
  const auto all = system->WaitTillAllCurrentOperationsFinish();
  bool gameRoutineSawTheLoad = false;
  // The lambda captures nothing and takes its data as parameters, because captures would live in a
  // temporary that is gone before the coroutine resumes. The references are to locals of the test,
  // which stay alive while it runs.
  engine::Timing::RunRoutine([](const engine::Task<std::vector<std::shared_ptr<engine::TextAsset>>>& load,
                                bool& saw) -> engine::Routine {
    co_await load.Wait();
    saw = true;
  }(text, gameRoutineSawTheLoad));
  game.world.Step(2);
  const std::size_t reportsInReady = progress.size();
  // Guards the premise: had the text finished already, the rest would say nothing about leaving
  // Ready.
  ASSERT_FALSE(text.IsDone());

  game.states_().StartGame();
  ASSERT_TRUE(game.states_().IsGamePlaying());
  ASSERT_TRUE(game.world.StepUntil([&] { return text.IsDone() && scene.IsDone() && all.IsDone(); }, 100));

  ASSERT_EQ(text.Result().size(), 1u);
  EXPECT_EQ(text.Result().front()->text.size(), 6 * AssetStreaming::BYTES_PER_FRAME);
  EXPECT_EQ(AssetStreaming::referenceCount("big.txt"), 1);
  EXPECT_GT(progress.size(), reportsInReady) << "progress goes on being reported";
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  // The reports stop short of 1.0, so the end of a load has to be read from the task and not from
  // the progress.
  EXPECT_LT(progress.back(), 1.0f);
  EXPECT_TRUE(scene.Result().scene.isLoaded());
  EXPECT_TRUE(SceneLoadManager::IsLoaded("Extra"));
  EXPECT_TRUE(all.Result());
  EXPECT_FALSE(gameRoutineSawTheLoad) << "the game's own routine was stopped with the scheduler";

  AssetLoadManager::Reset();
  SceneLoadManager::Reset();
  AssetStreaming::Reset();
}

}  // namespace
}  // namespace OrvelGames::Systems::testing
