// Level files as the game's level assets: ids from the file names, the controller class
// and margins from the files, a content template that builds the board under a
// CustomLevelController, and a bad file in the list named before anything changes.
#include "content/levels/LevelAssets.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/levels/LevelFile.hpp"
#include "content/levels/LevelList.hpp"
#include "content/registry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Prefab.hpp"
#include "game/board/GridManager.hpp"
#include "game/flow/CustomLevelController.hpp"
#include "game/flow/DefaultLevelController.hpp"
#include "tests/support/World.hpp"

namespace content {
namespace {

using OrvelGames::Systems::Levels::Data::LevelData;

// The file list and the loaded assets are walked side by side by index, so a level out of play
// order fails on its id or its file. The last level is then built for real, to see that its
// template yields a board of the file's size.
TEST(LevelAssets, EveryFileOfTheListBecomesALevelDataAssetInPlayOrder) {
  engine::testing::World world;
  RegisterAll();
  LevelAssets::UseList(LevelList::ShippedPath());
  const auto files = LevelList::Read(LevelList::ShippedPath());
  const auto& levels = LevelAssets::Current().Levels;
  // The loop below indexes both lists by the file count, so unequal lengths must end the test
  // here.
  ASSERT_EQ(levels.size(), files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(files[i].string());
    const auto* level = dynamic_cast<const LevelData*>(levels[i].get());
    ASSERT_NE(level, nullptr);
    // The id is the file name without its extension: 012.json gives "012".
    EXPECT_EQ(level->ID(), files[i].stem().string());
    EXPECT_EQ(LevelAssets::FileOf(level), files[i]);
    EXPECT_EQ(level->LevelControllerType(),
              std::type_index(typeid(OrvelGames::Systems::Levels::LevelController::DefaultLevelController)));
    const LevelFile file = LevelFile::Read(files[i]);
    EXPECT_EQ(level->BottomLeftMargin, engine::Vector3(file.margins.bottomLeft[0], file.margins.bottomLeft[1],
                                                       file.margins.bottomLeft[2]));
    EXPECT_EQ(level->TopRightMargin,
              engine::Vector3(file.margins.topRight[0], file.margins.topRight[1], file.margins.topRight[2]));
  }

  // The template is instantiated without starting a run, so the controller and the board are
  // looked up on the new object itself.
  const auto* last = dynamic_cast<const LevelData*>(levels.back().get());
  engine::GameObject* content = engine::Instantiate(*last->LevelController);
  EXPECT_NE(content->GetComponent<OrvelGames::Levels::CustomLevelController>(), nullptr);
  const auto* board = content->GetComponentInChildren<OrvelGames::Grid::GridManager>();
  ASSERT_NE(board, nullptr);
  const LevelFile file = LevelFile::Read(files.back());
  EXPECT_EQ(board->width, file.width);
  EXPECT_EQ(board->height, file.height);
}

// The vehicle of length 5 breaks the 1 to 4 rule, so reading the level throws in the middle of
// UseList().
TEST(LevelAssets, ABadFileIsNamedAndTheLevelsInUseStay) {
  engine::testing::World world;
  RegisterAll();
  LevelAssets::UseList(LevelList::ShippedPath());
  const std::size_t count = LevelAssets::Current().Levels.size();
  const auto list = world.dataDir() / "list.json";
  const auto bad = world.dataDir() / "bad.json";
  // Both streams are temporaries, closed at the end of their statements, so the files are complete
  // on disk before UseList() reads them.
  std::ofstream(bad) << R"({"grid": [".."], "queues": [[5], []]})";
  std::ofstream(list) << R"({"levels": ["bad.json"]})";
  try {
    LevelAssets::UseList(list);
    FAIL() << "the bad level was read";
  } catch (const LevelFileError& error) {
    // The error carries the path of the level at fault, not that of the list that led to it.
    EXPECT_EQ(error.file(), bad.string());
  }
  // The rejected list has a single entry, so a switch to it would show in the count.
  EXPECT_EQ(LevelAssets::Current().Levels.size(), count);
}

}  // namespace
}  // namespace content
