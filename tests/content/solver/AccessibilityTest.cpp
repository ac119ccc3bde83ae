// Reduced motion: a vehicle hit by another stays still instead of shaking, and the board
// comes to rest on the same frame as with motion on (no timing of the game changes).
#include "tests/content/solver/SimBoard.hpp"

#include "content/levels/LevelFile.hpp"
#include "content/scenes/ReplayDriver.hpp"

#include "game/core/AccessibilitySystem.hpp"
#include "game/core/Orvel.hpp"
#include "game/vehicles/BlockVehicle.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using OrvelGames::Input::Direction;
using OrvelGames::Systems::Accessibility::AccessibilitySystem;

struct HitRun {
  float largestOffset = 0.0f;  // how far the hit vehicle strayed from where it rests
  int frames = 0;              // frames of the second swipe until the board was at rest
};

HitRun HitAParkedVehicle(bool reducedMotion) {
  // The second car drives up into the first, parked at the top: the first one is hit.
  const content::LevelFile level =
      content::LevelFile::Parse(R"({"id": "m", "grid": [".", ".", "."], "queues": [[1, 1]]})", "motion level");
  solver_test::SimBoard sim(level, 60.0);
  OrvelGames::Systems::Orvel::GetSystem<AccessibilitySystem>()->SetReducedMotion(reducedMotion);
  EXPECT_TRUE(sim.Swipe({0, -1, Direction::Up}));
  const auto* parked = content::ReplayDriver::FindVehicle(0, 2);
  HitRun run;
  if (parked == nullptr) {
    ADD_FAILURE() << "no car at the top";
    return run;
  }
  const engine::Vector3 rest = parked->transform().position();
  EXPECT_TRUE(sim.Swipe({0, -1, Direction::Up}, [&] {
    run.largestOffset = std::max(run.largestOffset, glm::length(parked->transform().position() - rest));
    ++run.frames;
  }));
  return run;
}

TEST(ReducedMotion, AHitVehicleStaysStillAndTheTimingsStay) {
  const HitRun moving = HitAParkedVehicle(false);
  const HitRun still = HitAParkedVehicle(true);
  EXPECT_GT(moving.largestOffset, 0.005f) << "the hit should shake the parked car";
  EXPECT_LT(still.largestOffset, 1e-5f);
  EXPECT_EQ(still.frames, moving.frames);
}

}  // namespace
