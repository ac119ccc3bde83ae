// No frame of a level run allocates after the run's first second, the frames in which
// moves start and end included: every shipped level played with its solution at 20, 60
// and 144 frames per second, counting every allocator entry point on the frame's thread
// (Bullet's allocator and the physics module included; the stuck search's worker thread is
// not the frame's), up to the first periodic save, which encodes the save data and still
// allocates. Skipped where the allocator belongs to a sanitizer.
// `ALLOCATION_SITES=N bench/level_allocations_bench` shows where a frame's allocations
// come from.
#include "engine/core/AllocationHooks.hpp"

#include "content/levels/LevelFile.hpp"
#include "content/levels/LevelList.hpp"
#include "content/levels/Replay.hpp"
#include "content/scenes/LevelRun.hpp"
#include "game/persistence/SaveSystem.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"
#include "engine/tween/Tweens.hpp"
#include "tests/support/World.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

class FrameAllocations : public ::testing::TestWithParam<double> {};

TEST_P(FrameAllocations, NoFrameAllocatesAfterTheFirstSecondOfALevelRun) {
  if (!engine::Allocations::counting()) GTEST_SKIP() << "the allocator is a sanitizer's: nothing is counted";
  const double FPS = GetParam();
  constexpr long long SAVE_INTERVAL = OrvelGames::Systems::SaveSystem::HIBRIT_SAVE_DURATION;
  for (const auto& file : content::LevelList::Read(content::LevelList::ShippedPath())) {
    SCOPED_TRACE(file.filename().string());
    const content::LevelFile level = content::LevelFile::Read(file);
    const content::Replay replay = content::Replay::Read(content::LevelList::ReplayPathOf(file));
    engine::testing::World world(engine::testing::WorldOptions{.fps = FPS, .dataDir = {}});
    // The capacity the game's first scene gives the tweens (AppSystem), which a level run
    // alone does not load.
    engine::Tweens::SetTweensCapacity(250, 100);
    std::int64_t first = -1;
    int reported = 0;
    const content::LevelRunResult result = content::PlayLevel(level, replay, [&] {
      const long long bulletBefore = engine::Allocations::bulletCount();
      const long long physicsBefore = engine::Allocations::physicsCount();
      world.Step();
      const long long made = world.engine().lastFrameTimings().allocations;
      if (first < 0) first = engine::Time::frameCount();
      const std::int64_t frame = engine::Time::frameCount() - first;
      // From the first second up to the first periodic save, which encodes the save data in
      // its frame and still allocates (only the longest runs reach it).
      if (frame < static_cast<std::int64_t>(FPS) || frame >= static_cast<std::int64_t>(FPS) * (SAVE_INTERVAL - 1) ||
          made == 0) {
        return;
      }
      if (reported++ < 3) {
        ADD_FAILURE() << "frame " << engine::Time::frameCount() - first << " of the run made " << made
                      << " allocations (" << engine::Allocations::bulletCount() - bulletBefore << " in Bullet, "
                      << engine::Allocations::physicsCount() - physicsBefore << " in the physics module with Bullet)";
      }
    });
    EXPECT_TRUE(result.won) << content::ResultLine(result);
  }
}

// Frame rates change how many fixed steps a frame runs.
INSTANTIATE_TEST_SUITE_P(Fps, FrameAllocations, ::testing::Values(20.0, 60.0, 144.0),
                         [](const auto& info) { return std::to_string(static_cast<int>(info.param)) + "fps"; });

}  // namespace
