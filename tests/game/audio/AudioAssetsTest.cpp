// The audio data assets read from their JSON files: every field, the defaults of absent
// ones, and a clear error naming the file for a bad one (the asset then keeps its defaults).
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.hpp"
#include "game/audio/AudioableData.hpp"
#include "game/core/DataAssets.hpp"
#include "tests/game/audio/AudioWorld.hpp"

namespace OrvelGames::Systems::AudioSystems::testing {
namespace {

// Writes small JSON files into the world's data directory, registers them by name and reads them
// back as typed assets. AudioWorld has registered its clips by then, so a "clip" field can be
// matched to one of them by name. Registration is static and would outlast the fixture, so the
// destructor clears it while the world still exists. Good files are checked field by field, bad
// ones through the defaults they leave and the text in the log.
class AudioAssets : public AudioWorld, public ::testing::Test {
 protected:
  ~AudioAssets() override { DataAssets::Clear(); }
  std::filesystem::path Write(const std::string& name, const std::string& text) {
    const auto file = world.dataDir() / (name + ".json");
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is registered.
    std::ofstream(file) << text;
    DataAssets::Register(name, file);
    return file;
  }
};

TEST_F(AudioAssets, FieldsAreReadAndAbsentOnesKeepTheirDefaults) {
  // Three names are in play: "Click" is what the asset is registered under, "Tick" is the sound's
  // own name, and the clip field names a library clip.
  Write("Click", R"({"type": "ButtonClick", "name": "Tick", "clip": "Click", "pitch": 1.5})");
  const Sound& sound = DataAssets::Get<Sound>("Click");
  EXPECT_EQ(sound.TypeEnum(), SoundType::ButtonClick);
  EXPECT_EQ(sound.Name(), "Tick");
  // Compares pointers: the asset shares the registered clip and does not hold a copy.
  EXPECT_EQ(sound.Clip(), click);
  EXPECT_FLOAT_EQ(sound.Volume(), 0.75f);
  EXPECT_FLOAT_EQ(sound.Pitch(), 1.5f);

  Write("Theme", R"({"type": "Music1", "clip": "Tune", "loop": true})");
  const Music& music = DataAssets::Get<Music>("Theme");
  EXPECT_EQ(music.TypeEnum(), MusicType::Music1);
  EXPECT_TRUE(music.Loop());

  // Leaves out fields on both levels. The spatial blend falls back to 1 in the asset, and the
  // maximum distance to 500 inside the nested settings that are otherwise given.
  Write("Horn", R"({"priority": 5, "threeDSoundSettings": {"volumeRolloff": "Linear",
                    "distanceCurve": [[0, 1], [0.5, 0.25], [1, 0]]}})");
  const AudioableData& data = DataAssets::Get<AudioableData>("Horn");
  EXPECT_EQ(data.Priority(), 5);
  EXPECT_FLOAT_EQ(data.SpatialBlend(), 1.0f);
  EXPECT_EQ(data.ThreeDSoundSettings().volumeRolloff, engine::AudioRolloffMode::Linear);
  EXPECT_EQ(data.ThreeDSoundSettings().distanceCurve.size(), 3u);
  EXPECT_FLOAT_EQ(data.ThreeDSoundSettings().distanceMax, 500.0f);
}

TEST_F(AudioAssets, ABadFileIsReportedWithItsNameAndTheProblem) {
  struct Case {
    const char* text;
    const char* problem;
  };
  // One fault per text, in this order: an unknown enum name, an unregistered clip, a wrong value
  // type, an unknown field, and a document that is not an object.
  const Case cases[] = {
      {R"({"type": "Horn"})", R"("type" is "Horn", expected a known name)"},
      {R"({"clip": "Missing"})", R"("clip" is "Missing", expected the name of a registered clip)"},
      {R"({"volume": "loud"})", R"("volume" is "loud", expected a number)"},
      {R"({"colour": 1})", R"(unknown field "colour")"},
      {R"([1, 2])", "the document is not an object"},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A new name per case gives a new file, so a message left in the log by an earlier case cannot
    // satisfy the check for the file name.
    const std::string name = "Bad" + std::to_string(index++);
    const auto file = Write(name, c.text);
    // Loading a bad file still yields a usable reference, so callers get an asset with defaults in
    // place of a failure.
    const Sound& sound = DataAssets::Get<Sound>(name);
    EXPECT_EQ(sound.Clip(), nullptr);
    EXPECT_FLOAT_EQ(sound.Volume(), 0.75f);
    EXPECT_TRUE(engine::Log::Contains(file.string())) << "names the file";
    EXPECT_TRUE(engine::Log::Contains(c.problem));
  }
}

}  // namespace
}  // namespace OrvelGames::Systems::AudioSystems::testing
