// A save written again takes no heap memory on the calling thread: the kept encoder's
// document, the file writer's spare buffers going back and forth to its worker, the Base64
// text and the stored preference that holds it are all reused. In both forms of the save: JSON,
// the game's default, and CBOR. Skipped where the allocator belongs to a sanitizer.
#include "engine/core/Allocations.hpp"
#include "engine/core/FileWriter.hpp"
#include "engine/core/Prefs.hpp"
#include "engine/serial/Base64.hpp"
#include "engine/serial/DictionaryEncoder.hpp"
#include "tests/support/World.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>

namespace {

using namespace engine;

class SaveWriteAllocations : public ::testing::TestWithParam<serial::Encoding> {};

TEST_P(SaveWriteAllocations, AWriteOfTheSameShapeTakesNoHeapMemoryOnTheCallersThread) {
  if (!Allocations::counting()) GTEST_SKIP() << "the allocator is a sanitizer's: nothing is counted";
  engine::testing::World world;
  serial::Dictionary data;
  data.Set("Orvel.Level.CurrentLevelNumber", serial::Value(std::int32_t{3}));
  data.Set("Orvel.Game.History", serial::List{serial::Value("OrvelGames.Systems.GameStates.GamePlayingState")});
  data.Set("Orvel.Score.Scores", serial::Record{"SavedScores", {{"FinalScore", 10.0}, {"BestScore", 12.5}}});
  serial::DictionaryEncoder encoder;
  std::string backup;
  FileWriter& writer = world.engine().Get<FileWriter>();
  const std::filesystem::path file = world.dataDir() / "Save.dat";
  std::int32_t level = 3;
  const auto save = [&] {
    data.Assign("Orvel.Level.CurrentLevelNumber", ++level);
    FileWrite write = writer.Spare(file);
    encoder.Encode(data, GetParam(), write.bytes);
    serial::EncodeBase64(std::span(reinterpret_cast<const std::uint8_t*>(write.bytes.data()), write.bytes.size()), backup);
    write.failurePrefix = "Writing error: ";
    write.doneMessage = "Saving data to local...";
    writer.Write(std::move(write));
    Prefs::SetString("Lotfill_BACKUP", backup);
    Prefs::SaveInBackground();
  };
  for (int warm = 0; warm < 2; ++warm) {
    save();
    ASSERT_TRUE(writer.Wait());
  }
  const long long before = Allocations::threadCount();
  save();
  const long long made = Allocations::threadCount() - before;
  ASSERT_TRUE(writer.Wait());
  EXPECT_EQ(made, 0);
  EXPECT_EQ(Prefs::GetString("Lotfill_BACKUP"), backup);
}

INSTANTIATE_TEST_SUITE_P(Encodings, SaveWriteAllocations,
                         ::testing::Values(serial::Encoding::Json, serial::Encoding::Cbor),
                         [](const auto& info) { return info.param == serial::Encoding::Json ? "Json" : "Cbor"; });

}  // namespace
