// No frame of a level run allocates after the run's first second, the frames in which moves
// start and end and the periodic saves included: every shipped level played with its
// solution at 20, 60 and 144 frames per second, counting every allocator entry point on the
// frame's thread (Bullet's allocator and the physics module included; the stuck search's and
// the file writer's worker threads are not the frame's). The player is a returning one: a
// fresh install's very first save makes the backup's entry in the preferences, once. The
// saves are in both of the game's save formats (JSON, the default, and binary). Skipped
// where the allocator belongs to a sanitizer.
// `ALLOCATION_SITES=N bench/level_allocations_bench` shows where a frame's allocations
// come from.
#include "engine/core/AllocationHooks.hpp"

#include "content/ContentDirectory.hpp"
#include "content/levels/LevelFile.hpp"
#include "content/levels/LevelList.hpp"
#include "content/levels/Replay.hpp"
#include "content/levels/LevelAssets.hpp"
#include "content/registry.hpp"
#include "content/scenes/FirstScene.hpp"
#include "content/scenes/LevelRun.hpp"
#include "content/scenes/ReplayDriver.hpp"
#include "content/scenes/LevelTutorial.hpp"
#include "game/assist/PuzzleAssistant.hpp"
#include "game/core/AppSettings.hpp"
#include "game/core/DataAssets.hpp"
#include "game/core/Orvel.hpp"
#include "game/persistence/SaveSystem.hpp"
#include "game/ui/BaseHandTutorial.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/FileWriter.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/KeyCode.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/Platform.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Time.hpp"
#include "engine/tween/Tweens.hpp"
#include "tests/support/World.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace {

using OrvelGames::Systems::SaveSystem;

// The first scene with the systems, which loads the first level behind the title, saving in
// the given format ("JSON" or "Binary") with the shipped settings otherwise.
void StartTheGame(const std::string& saveFormat = "JSON") {
  content::RegisterAll();
  std::ifstream shipped(content::ContentDirectory::Path() / "assets" / "AppSettings.json");
  nlohmann::json settings = nlohmann::json::parse(shipped);
  settings["saveFormat"] = saveFormat;
  using OrvelGames::Systems::App::AppSettings;
  OrvelGames::DataAssets::Get<AppSettings>("AppSettings") = AppSettings::FromJson(settings);
  content::LevelAssets::UseList(content::LevelList::ShippedPath());
  engine::SceneManager::LoadScene(content::kFirstScene);
}

// A data directory that already holds the whole game's save, the way a returning player's
// does.
std::filesystem::path ReturningPlayersData(const std::string& saveFormat = "JSON") {
  engine::testing::World first;
  first.KeepDataDir();
  StartTheGame(saveFormat);
  first.StepUntil([] { return engine::Log::Contains("Level 1 ready"); }, 600);
  first.Step(30);
  OrvelGames::Systems::Orvel::GetSystem<SaveSystem>()->OnApplicationPause(true);
  return first.dataDir();
}

// Steps the world and reports (at most three) frames from the run's first second on that
// allocated on the frame's thread.
class FrameCounter {
 public:
  FrameCounter(engine::testing::World& world, double fps) : world(world), fps(fps) {}

  void Step() {
    const long long bulletBefore = engine::Allocations::bulletCount();
    const long long physicsBefore = engine::Allocations::physicsCount();
    world.Step();
    const long long made = world.engine().lastFrameTimings().allocations;
    if (first < 0) first = engine::Time::frameCount();
    const std::int64_t frame = engine::Time::frameCount() - first;
    if (frame < static_cast<std::int64_t>(fps) || made == 0) return;
    if (reported++ < 3) {
      ADD_FAILURE() << "frame " << frame << " of the run (" << frame / fps << " s) made " << made
                    << " allocations (" << engine::Allocations::bulletCount() - bulletBefore << " in Bullet, "
                    << engine::Allocations::physicsCount() - physicsBefore << " in the physics module with Bullet)";
    }
  }

 private:
  engine::testing::World& world;
  double fps;
  std::int64_t first = -1;
  int reported = 0;
};

class FrameAllocations : public ::testing::TestWithParam<double> {
 protected:
  void SetUp() override {
    if (!engine::Allocations::counting()) GTEST_SKIP() << "the allocator is a sanitizer's: nothing is counted";
    data = ReturningPlayersData();
  }
  void TearDown() override {
    std::error_code ec;
    if (!data.empty()) std::filesystem::remove_all(data, ec);
  }

  // A world on the returning player's data (or on `dataDir`), with the log not captured (the
  // game does not capture it; a captured line is the test's own copy) and the tweens'
  // capacity the game's first scene gives them (AppSystem), which a level run alone does not
  // load.
  std::unique_ptr<engine::testing::World> MakeWorld(const std::filesystem::path& dataDir = {}) {
    auto world = std::make_unique<engine::testing::World>(
        engine::testing::WorldOptions{.fps = GetParam(), .dataDir = dataDir.empty() ? data : dataDir});
    world->KeepDataDir();
    engine::Log::StopCapture();
    engine::Tweens::SetTweensCapacity(250, 100);
    return world;
  }

  std::filesystem::path data;
};

TEST_P(FrameAllocations, NoFrameAllocatesAfterTheFirstSecondOfALevelRun) {
  for (const auto& file : content::LevelList::Read(content::LevelList::ShippedPath())) {
    SCOPED_TRACE(file.filename().string());
    const content::LevelFile level = content::LevelFile::Read(file);
    const content::Replay replay = content::Replay::Read(content::LevelList::ReplayPathOf(file));
    const auto world = MakeWorld();
    FrameCounter frames(*world, GetParam());
    const content::LevelRunResult result = content::PlayLevel(level, replay, [&] { frames.Step(); });
    EXPECT_TRUE(result.won) << content::ResultLine(result);
  }
}

// The whole game from its first scene, a returning player.s level loaded behind the title: two
// periodic saves (every saved system's fields, the save file, its backup and the preferences)
// allocate nothing in their frames.
TEST_P(FrameAllocations, InTheWholeGameNoPeriodicSaveAllocates) {
  content::LevelTutorial::showHand = false;
  for (const std::string format : {"JSON", "Binary"}) {
    SCOPED_TRACE(format);
    const std::filesystem::path returning = format == "JSON" ? data : ReturningPlayersData(format);
    auto world = MakeWorld(returning);
    StartTheGame(format);
    FrameCounter frames(*world, GetParam());
    const auto saved = [&] {
      world->engine().Get<engine::FileWriter>().Wait();
      return std::filesystem::last_write_time(SaveSystem::SaveFullPath());
    };
    const auto before = saved();
    // Each save's file is replaced by the writer's worker within the frames that follow it.
    const auto standFor = [&](double seconds) {
      for (int i = 0; i < static_cast<int>(GetParam() * seconds); ++i) frames.Step();
    };
    standFor(SaveSystem::HIBRIT_SAVE_DURATION + 1);
    const auto afterFirst = saved();
    EXPECT_GT(afterFirst, before) << "no periodic save";
    standFor(SaveSystem::HIBRIT_SAVE_DURATION);
    EXPECT_GT(saved(), afterFirst) << "no second periodic save";
    EXPECT_EQ(OrvelGames::Systems::Orvel::GetSystem<SaveSystem>()->DataFormat() == OrvelGames::Systems::SaveFormat::Binary,
              format == "Binary");
    world.reset();
    if (returning != data) {
      std::error_code ec;
      std::filesystem::remove_all(returning, ec);
    }
  }
  content::LevelTutorial::showHand = true;
}

// Hints asked for the way a player asks (the H key) in a level run, each shown until a touch
// takes its hand away: the first from the stuck search's worker (no fill is known at the
// level's start), the next ones from the kept plan, one of them asked again while it shows and
// one followed (the player swipes the vehicle it points at) before the last. No frame from a
// request until its hand has gone back to its pool allocates, the followed swipe's included.
TEST_P(FrameAllocations, NoFrameAllocatesWhileAHintShowsAndGoes) {
  using OrvelGames::Assist::PuzzleAssistant;
  const content::LevelFile level = content::LevelFile::Read(content::LevelList::ShippedPath().parent_path() / "012.json");
  const auto world = MakeWorld();
  FrameCounter frames(*world, GetParam());
  content::StartLevel(level, [&] { frames.Step(); });
  for (int i = 0; i < static_cast<int>(GetParam() * 1.5); ++i) frames.Step();
  auto* assistant = engine::FindObjectOfType<PuzzleAssistant>();
  ASSERT_NE(assistant, nullptr);
  const auto press = [&](engine::KeyCode key) {
    world->platform().QueueKey({.key = key, .down = true});
    frames.Step();
    world->platform().QueueKey({.key = key, .down = false});
    frames.Step();
  };
  // The screen's top left corner, where nothing lies.
  const auto touch = [&] {
    world->platform().QueuePointer({.phase = engine::PointerPhase::Down, .id = 1, .position = {2.0f, 2.0f}});
    frames.Step();
    world->platform().QueuePointer({.phase = engine::PointerPhase::Up, .id = 1, .position = {2.0f, 2.0f}});
    frames.Step();
  };
  // A swipe from the hand's fingertip the way it slides.
  const auto follow = [&](const OrvelGames::Systems::Tutorial::SwipeHandTutorial& hand) {
    const engine::Vector3 tip = hand.transform().position();
    const engine::Vector2 from{tip.x, tip.y};
    const engine::Vector2 way = glm::normalize(hand.rightTo) * 60.0f;
    for (const auto& [phase, at] : {std::pair{engine::PointerPhase::Down, from}, std::pair{engine::PointerPhase::Move, from + way * 0.5f},
                                    std::pair{engine::PointerPhase::Move, from + way}, std::pair{engine::PointerPhase::Up, from + way}}) {
      world->platform().QueuePointer({.phase = phase, .id = 1, .position = at});
      frames.Step();
    }
    for (int i = 0; i < 2000 && content::ReplayDriver::BoardBusy(); ++i) frames.Step();
  };
  const auto showAndTakeAway = [&](bool fromWorker, bool askAgain, bool followed) {
    press(engine::KeyCode::H);
    if (fromWorker) {
      EXPECT_TRUE(assistant->hintPending() || assistant->hintHand() != nullptr);
    } else {
      EXPECT_NE(assistant->hintHand(), nullptr) << "no hint at once from the kept plan";
    }
    // The worker searches in real time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (assistant->hintHand() == nullptr && std::chrono::steady_clock::now() < deadline) {
      frames.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const engine::Ref<OrvelGames::Systems::Tutorial::SwipeHandTutorial> hand = assistant->hintHand();
    ASSERT_TRUE(hand) << "no hint shown";
    // Through the hand's fade-in and two slides.
    for (int i = 0; i < static_cast<int>(GetParam() * 3); ++i) frames.Step();
    if (askAgain) {
      press(engine::KeyCode::H);
      EXPECT_EQ(assistant->hintHand(), hand.Get()) << "the same hand restarts its slide";
      for (int i = 0; i < static_cast<int>(GetParam()); ++i) frames.Step();
    }
    if (followed) {
      const std::string before = content::DescribeVehicles();
      follow(*hand);
      EXPECT_NE(content::DescribeVehicles(), before) << "the hinted vehicle did not move";
    } else {
      touch();
    }
    EXPECT_EQ(assistant->hintHand(), nullptr);
    for (int i = 0; i < static_cast<int>(GetParam() * 2) && hand->gameObject().activeInHierarchy(); ++i) frames.Step();
    EXPECT_FALSE(hand->gameObject().activeInHierarchy()) << "the hand is not back in its pool";
  };
  showAndTakeAway(true, false, false);
  showAndTakeAway(false, true, false);
  showAndTakeAway(false, false, true);
  showAndTakeAway(false, false, false);
}

// Frame rates change how many fixed steps a frame runs.
INSTANTIATE_TEST_SUITE_P(Fps, FrameAllocations, ::testing::Values(20.0, 60.0, 144.0),
                         [](const auto& info) { return std::to_string(static_cast<int>(info.param)) + "fps"; });

}  // namespace
