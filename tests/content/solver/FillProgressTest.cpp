// The fill progress sent after each stop, which probes again only the cells the stopped
// vehicle can have changed, equals a probe of every cell: after every swipe of shipped
// replays at two frame rates, and after every undo along one.
#include "tests/content/solver/SimBoard.hpp"

#include "content/levels/LevelFile.hpp"
#include "content/levels/LevelList.hpp"
#include "content/levels/LevelModel.hpp"
#include "content/levels/Replay.hpp"

#include "game/assist/BoardCalm.hpp"
#include "game/assist/BoardUndo.hpp"
#include "game/board/GridManager.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/events/ProgressEvents.hpp"

#include "engine/core/Objects.hpp"
#include "engine/physics/Physics.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

namespace {

using OrvelGames::Levels::Events::ProgressChangedEvent;
using OrvelGames::Systems::EventSystem::EventManager;

const std::filesystem::path kLevels = std::filesystem::path(LOTFILL_SOURCE_DIR) / "content" / "levels";

// Compares each progress sent with a scan of every cell at that moment.
class ProgressWatch {
 public:
  // The watch is registered by its address for as long as it lives, so each progress event sent in
  // that time is checked at the moment it is sent, not only at the end of a swipe.
  ProgressWatch() { EventManager::RegisterHandler<&ProgressWatch::OnProgress>(this); }
  ~ProgressWatch() { EventManager::UnregisterHandler<&ProgressWatch::OnProgress>(this); }
  // A copy would never have been registered, yet its destructor would unregister its own address,
  // so copying is ruled out.
  ProgressWatch(const ProgressWatch&) = delete;
  ProgressWatch& operator=(const ProgressWatch&) = delete;

  // A failed ASSERT here leaves only this handler, and the swipe that sent the event carries on.
  void OnProgress(const ProgressChangedEvent& e) {
    const auto* manager = engine::FindObjectOfType<OrvelGames::Grid::GridManager>();
    ASSERT_NE(manager, nullptr);
    // The scan finds occupied cells through physics, so the colliders must first be brought to
    // where the vehicles' transforms are now.
    engine::Physics::SyncTransforms();
    const auto& grid = *manager->Grid;
    const float scanned = static_cast<float>(grid.GetOccupiedBlocks().size()) / static_cast<float>(grid.Blocks.size());
    // Exact comparison of floats is meant: both sides should be the same count over the same
    // number of cells. On 16 cells with 12 occupied that is 0.75, and one wrongly probed cell
    // would shift it by 0.0625.
    EXPECT_EQ(e.FillProgress, scanned) << "progress sent " << sent << " (" << when << ")";
    ++sent;
  }

  int sent = 0;
  // Set by the test before each step, so that a failure inside the handler names the swipe or undo
  // that caused it.
  std::string when;
};

struct ReplayCase {
  const char* level;
  double fps;
};

// GoogleTest finds this function by the type's namespace and uses it to print the parameter in its
// messages; without it the struct would be shown as raw bytes.
void PrintTo(const ReplayCase& c, std::ostream* out) { *out << c.level << " at " << c.fps << " fps"; }

class FillProgressAlongAReplay : public ::testing::TestWithParam<ReplayCase> {};

TEST_P(FillProgressAlongAReplay, EqualsAScanOfEveryCellAfterEverySwipe) {
  const auto file = kLevels / GetParam().level;
  const auto replay = content::SwipesOf(content::Replay::Read(content::LevelList::ReplayPathOf(file)));
  solver_test::SimBoard sim(content::LevelFile::Read(file), GetParam().fps);
  // Declared after the board, so it is destroyed first and is no longer registered when the board
  // is taken down.
  ProgressWatch watch;
  for (std::size_t i = 0; i < replay.size(); ++i) {
    watch.when = "swipe " + std::to_string(i + 1);
    ASSERT_TRUE(sim.Swipe(replay[i])) << watch.when;
  }
  // Without this the test would pass if no progress were sent at all. More events than swipes are
  // allowed.
  EXPECT_GE(watch.sent, static_cast<int>(replay.size()));
  EXPECT_EQ(sim.Progress(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Levels, FillProgressAlongAReplay,
                         ::testing::Values(ReplayCase{"008.json", 60.0}, ReplayCase{"024.json", 30.0},
                                           ReplayCase{"040.json", 144.0}, ReplayCase{"055.json", 20.0},
                                           ReplayCase{"060.json", 60.0}),
                         [](const auto& info) {
                           // Test names may not hold a dot, so the extension is dropped and the
                           // rate cut to a whole number: 024.json at 30.0 becomes Level024At30.
                           // Two cases with the same level and whole rate would clash.
                           return "Level" + std::filesystem::path(info.param.level).stem().string() + "At" +
                                  std::to_string(static_cast<int>(info.param.fps));
                         });

TEST(FillProgressThroughUndo, EqualsAScanOfEveryCellAfterEveryUndoAndTheSwipesAgain) {
  const auto file = kLevels / "024.json";
  const auto replay = content::SwipesOf(content::Replay::Read(content::LevelList::ReplayPathOf(file)));
  solver_test::SimBoard sim(content::LevelFile::Read(file), 60.0);
  ProgressWatch watch;
  auto& undo = *engine::FindObjectOfType<OrvelGames::Assist::BoardUndo>();
  // Stops one swipe short of the end, since a won board has nothing to take back.
  for (std::size_t i = 0; i + 1 < replay.size(); ++i) ASSERT_TRUE(sim.Swipe(replay[i]));
  ASSERT_TRUE(sim.WaitFor([&] { return undo.StepsKept() > 0; }));
  const int beforeUndos = watch.sent;
  // The number of steps is read once, before the first undo, and the loop counts down from it, so
  // each kept step has to be undone successfully.
  for (std::size_t k = undo.StepsKept(); k > 0; --k) {
    watch.when = "undo " + std::to_string(k);
    ASSERT_TRUE(undo.Undo()) << watch.when;
    // Undo() only starts the work, which goes on over later frames; the next one is asked for when
    // the vehicles are at rest again.
    ASSERT_TRUE(sim.WaitFor([&] { return !undo.undoing() && !OrvelGames::Assist::BoardBusy(); }));
    ASSERT_TRUE(sim.Settle());
  }
  // Shows that the undos sent progress themselves, so the watch really checked them.
  EXPECT_GT(watch.sent, beforeUndos);
  // Playing everything again shows whether the undos left behind a wrong state for cells that
  // later stops do not probe again.
  for (std::size_t i = 0; i < replay.size(); ++i) {
    watch.when = "swipe " + std::to_string(i + 1) + " after the undos";
    ASSERT_TRUE(sim.Swipe(replay[i])) << watch.when;
  }
  EXPECT_EQ(sim.Progress(), 1.0f);
}

}  // namespace
