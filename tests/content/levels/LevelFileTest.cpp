// Level files: what a malformed file is told apart by, and what the importer builds.
#include "content/levels/LevelFile.hpp"
#include "content/levels/LevelImporter.hpp"
#include "content/levels/LevelList.hpp"
#include "content/levels/Replay.hpp"
#include "content/registry.hpp"

#include "game/board/GridManager.hpp"
#include "game/vehicles/VehicleBase.hpp"
#include "game/vehicles/VehicleSpawner.hpp"

#include "engine/core/Objects.hpp"
#include "tests/support/World.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

namespace {

using content::LevelFile;
using content::LevelFileError;
using OrvelGames::Grid::BlockType;

// One malformed text and the report expected for it. The name becomes the test's suffix, so it
// must be unique and made of letters and digits.
struct BadLevel {
  const char* name;
  const char* text;
  const char* where;    // expected place
  const char* problem;  // expected part of the problem
};

class MalformedLevel : public ::testing::TestWithParam<BadLevel> {};

// Parse() gets the text directly, and the path is handed in just for the report, so no such file
// has to exist. The place must match exactly, while the problem needs to contain the expected
// part, which leaves its wording free to say more.
TEST_P(MalformedLevel, IsReportedWithFilePlaceAndProblem) {
  try {
    LevelFile::Parse(GetParam().text, "levels/bad.json");
    FAIL() << "accepted a malformed level";
  } catch (const LevelFileError& e) {
    EXPECT_EQ(e.file(), "levels/bad.json");
    EXPECT_EQ(e.where(), GetParam().where);
    EXPECT_NE(e.problem().find(GetParam().problem), std::string::npos) << e.what();
    // Searching backwards from position 0 can match at the start alone, so this checks that the
    // message begins with the file name.
    EXPECT_EQ(std::string(e.what()).rfind("levels/bad.json: ", 0), 0u) << e.what();
  }
}

// Grid places count from 1 and queue places from 0: the 'x' in the second row's second cell is
// "row 2, column 2", while the 5 in [[1], [2, 5]] is queues[1][1]. In BadJson the parser stops at
// the bracket after the trailing comma, which is character 17 of the second line. Apart from the
// fault under test each text should stay valid, or another problem could be reported first.
INSTANTIATE_TEST_SUITE_P(
    Faults, MalformedLevel,
    ::testing::Values(
        BadLevel{"UnknownCell", R"({"id": "1", "grid": ["..", ".x"], "queues": []})", "grid row 2, column 2",
                 "unknown cell character 'x'"},
        BadLevel{"RaggedRows", R"({"id": "1", "grid": ["...", ".."], "queues": []})", "grid row 2", "ragged rows"},
        BadLevel{"TooManyQueues", R"({"id": "1", "grid": [".."], "queues": [[1], [1], [1]]})", "queues",
                 "3 queues for a grid 2 columns wide"},
        BadLevel{"VehicleTooLong", R"({"id": "1", "grid": [".."], "queues": [[1], [2, 5]]})", "queues[1][1]",
                 "vehicle length 5 is outside 1 to 4"},
        BadLevel{"VehicleOfNoLength", R"({"id": "1", "grid": [".."], "queues": [[0]]})", "queues[0][0]",
                 "vehicle length 0"},
        BadLevel{"FractionalLength", R"({"id": "1", "grid": [".."], "queues": [[1.5]]})", "queues[0][0]",
                 "not a whole number"},
        BadLevel{"BadJson", "{\"id\": \"1\",\n  \"grid\": [\"..\",]\n}", "line 2, column 17", "bad JSON"},
        BadLevel{"NotAnObject", "[1, 2]", "top level", "expected a JSON object"},
        BadLevel{"MissingGrid", R"({"id": "1", "queues": []})", "grid", "missing"},
        BadLevel{"EmptyGrid", R"({"id": "1", "grid": [], "queues": []})", "grid", "has no rows"},
        BadLevel{"MissingId", R"({"grid": [".."], "queues": []})", "id", "missing"},
        BadLevel{"MarginOfTwo", R"({"id": "1", "grid": ["."], "queues": [], "margins": {"topLeft": [0, 0]}})",
                 "margins.topLeft", "three numbers"}),
    [](const auto& info) { return std::string(info.param.name); });

// The first string is the top row, so in this grid of three rows "#>" is y = 2 and "v." is y = 0.
// One queue is given for two columns, and the second column gets an empty one.
TEST(LevelFileTest, ReadsRowsTopFirstAndPadsMissingQueues) {
  const LevelFile level =
      LevelFile::Parse(R"({"id": "7", "grid": ["#>", "<^", "v."], "queues": [[2, 4]]})", "x.json");
  EXPECT_EQ(level.width, 2);
  EXPECT_EQ(level.height, 3);
  EXPECT_EQ(level.CellType(0, 2), BlockType::BigObstacle);
  EXPECT_EQ(level.CellType(1, 2), BlockType::BarricadeRight);
  EXPECT_EQ(level.CellType(0, 1), BlockType::BarricadeLeft);
  EXPECT_EQ(level.CellType(1, 1), BlockType::BarricadeUp);
  EXPECT_EQ(level.CellType(0, 0), BlockType::BarricadeDown);
  EXPECT_EQ(level.CellType(1, 0), BlockType::Road);
  ASSERT_EQ(level.queues.size(), 2u);
  EXPECT_EQ(level.queues[0], (std::vector<int>{2, 4}));
  EXPECT_TRUE(level.queues[1].empty());
  // The text names no controller, so the default one is filled in.
  EXPECT_EQ(level.controller, LevelFile::DEFAULT_CONTROLLER);
}

// The two cases are told apart by their problem text, and the reported file must be the path
// exactly as it was passed in.
TEST(LevelFileTest, AMissingFileOrADirectoryIsReportedByName) {
  const std::string directory = std::filesystem::temp_directory_path().string();
  for (const auto& [file, problem] : {std::pair<std::string, std::string>{"/nonexistent/042.json", "cannot be opened"},
                                      {directory, "is a directory"}}) {
    try {
      LevelFile::Read(file);
      ADD_FAILURE() << file;
    } catch (const LevelFileError& e) {
      EXPECT_EQ(e.file(), file);
      EXPECT_EQ(e.problem(), problem);
    }
  }
}

// Swipes are counted from 1 in the reports: the first entry of the second text is valid and the
// next has a head of one number, hence "swipe 2".
TEST(LevelFileTest, MalformedReplaysAreReportedBySwipe) {
  EXPECT_THROW(content::Replay::Parse(R"([{"head": [0, -1], "direction": "Sideways"}])", "r.json"),
               LevelFileError);
  try {
    content::Replay::Parse(R"([{"head": [0, -1], "direction": "Up"}, {"head": [0], "direction": "Up"}])",
                           "r.json");
    FAIL();
  } catch (const LevelFileError& e) {
    EXPECT_EQ(e.where(), "swipe 2");
  }
  const content::Replay replay = content::Replay::Parse(R"([{"head": [3, -1], "direction": "Left"}])", "r.json");
  // What ToJson() writes must be readable by Parse() again; the number of swipes is compared, not
  // their contents.
  EXPECT_EQ(content::Replay::Parse(replay.ToJson(), "again").swipes.size(), 1u);
}

// The level is imported into a world and the live objects are compared with the parsed file, cell
// by cell and queue by queue. Its three queues for four columns cover a filled, an empty and a
// padded one.
TEST(LevelFileTest, TheImporterBuildsCellKindsSpawnersAndQueues) {
  engine::testing::World world;
  content::RegisterAll();
  const LevelFile level = LevelFile::Parse(
      R"({"id": "imp", "grid": ["#>..", "<^v."], "queues": [[1, 2], [], [3, 4, 1]]})", "imp.json");
  engine::Instantiate(content::LevelImporter::Import(level));
  // The grid and the spawned vehicles are read after two frames have run on the new objects.
  world.Step(2);

  const auto& grid = *engine::FindObjectOfType<OrvelGames::Grid::GridManager>()->Grid;
  // Four columns by two rows make 8 blocks.
  ASSERT_EQ(grid.Blocks.size(), 8u);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(grid.GetBlock(x, y)->Type(), level.CellType(x, y)) << x << "," << y;
  }
  const auto spawners = engine::FindObjectsOfType<OrvelGames::Vehicle::VehicleSpawner>();
  // Columns without vehicles have a spawner too: column 1 was given an empty queue and column 3
  // none at all.
  ASSERT_EQ(spawners.size(), 4u);
  for (auto* spawner : spawners) {
    // The queue is picked by the spawner's own column, so the order in which the spawners are
    // found does not matter.
    const auto& lengths = level.queues[static_cast<std::size_t>(spawner->Column)];
    const auto vehicles = spawner->SpawnedVehicles();
    ASSERT_EQ(vehicles.size(), lengths.size()) << "column " << spawner->Column;
    // Index 0 is the first number of the file's queue, so the vehicles must keep the order in
    // which the file lists them.
    for (std::size_t i = 0; i < lengths.size(); ++i) EXPECT_EQ(vehicles[i]->VehicleLength, lengths[i]);
    // Each spawner stands one unit behind its column's bottom cell.
    const engine::Vector3 bottom = grid.GetBlockPosition(spawner->Column, 0);
    EXPECT_NEAR(glm::distance(spawner->transform().position(), bottom + engine::Vectors::back), 0.0f, 1e-5f);
  }
}

// Reads each listed file from disk with its replay, without playing it.
TEST(LevelFileTest, EveryShippedLevelParsesAndHasItsReplay) {
  const auto files = content::LevelList::Read(content::LevelList::ShippedPath());
  // Without a lower bound, an empty list would pass the loop below having checked nothing.
  ASSERT_GE(files.size(), 10u);
  for (const auto& file : files) {
    SCOPED_TRACE(file.string());
    const LevelFile level = LevelFile::Read(file);
    EXPECT_EQ(level.id, file.stem().string());
    EXPECT_FALSE(content::Replay::Read(content::LevelList::ReplayPathOf(file)).swipes.empty());
  }
}

}  // namespace
