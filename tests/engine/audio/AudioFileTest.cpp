// Sound files decoded into clips: every WAV sample layout that is read, with its first
// sample's value, and the files that are refused, each with what is wrong with it.
#include "engine/audio/AudioFile.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/WaveFile.hpp"

namespace {

using engine::AudioFile;
using engine::AudioFileError;
using engine::testing::WaveFile;
using engine::testing::WaveFormat;

// Wraps raw sample bytes in WAV images held in memory, decodes them and compares the clip's shape
// and first sample; a second test feeds in broken files and looks for a phrase in the
// AudioFileError. The float helper copies the values as they lie in memory, so its bytes have the
// little-endian order of WAV only on a little-endian host.
std::vector<std::uint8_t> FloatBytes(std::vector<float> samples) {
  std::vector<std::uint8_t> bytes(samples.size() * 4);
  std::memcpy(bytes.data(), samples.data(), bytes.size());
  return bytes;
}

TEST(AudioFileTest, EveryWaveLayoutDecodesToItsSamples) {
  struct Case {
    const char* layout;
    WaveFormat format;
    std::vector<std::uint8_t> data;
    std::size_t frames;
    float first;  // the first sample, scaled to [-1, 1]
  };
  // The first values follow from each layout. 8-bit samples are unsigned around 128, so 192 gives
  // (192 - 128) / 128 = 0.5; the 24-bit bytes 00 00 40 are 0x400000, half of 0x800000. The last
  // row has three 16-bit values for two channels: one whole frame and a leftover.
  const Case cases[] = {
      {"8-bit mono", {.bits = 8}, {192, 64, 128}, 3, 0.5f},
      {"16-bit stereo", {.channels = 2, .frequency = 44100}, engine::testing::Int16Bytes({-16384, 100, 0, 0}), 2, -0.5f},
      {"24-bit mono", {.bits = 24}, {0x00, 0x00, 0x40, 0x00, 0x00, 0xC0}, 2, 0.5f},
      {"32-bit mono", {.bits = 32}, {0x00, 0x00, 0x00, 0xC0}, 1, -0.5f},
      {"float stereo", {.tag = 3, .channels = 2, .bits = 32}, FloatBytes({0.25f, -1.0f}), 1, 0.25f},
      {"a partial last frame is dropped", {.channels = 2}, engine::testing::Int16Bytes({8192, 0, 5}), 1, 0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    const auto clip = AudioFile::Decode(WaveFile(c.format, c.data), "Chime");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), "Chime");
    EXPECT_EQ(clip->Channels(), c.format.channels);
    // Rows that leave out the frequency get the default of WaveFormat, so the expectation is read
    // from the format.
    EXPECT_EQ(clip->Frequency(), static_cast<int>(c.format.frequency));
    EXPECT_EQ(clip->Samples(), c.frames);
    EXPECT_NEAR(clip->Sample(0, 0), c.first, 1e-4f);
  }
}

TEST(AudioFileTest, AFileThatIsNotASoundSaysWhatIsWrong) {
  const std::vector<std::uint8_t> whole = WaveFile({}, engine::testing::Int16Bytes({1, 2, 3, 4}));
  // Takes away 3 of the 8 sample bytes while the chunk header still promises all 8.
  const std::vector<std::uint8_t> cut(whole.begin(), whole.end() - 3);
  // Without samples the image ends in the data chunk's header, a 4-byte id and a 4-byte size, so
  // dropping 8 bytes below removes the chunk whole.
  const std::vector<std::uint8_t> empty = WaveFile({}, {});
  const std::vector<std::uint8_t> noData(empty.begin(), empty.end() - 8);  // without the data chunk's header
  const std::string oggHeader = "OggS garbage that no stream follows";
  const struct {
    const char* file;
    std::vector<std::uint8_t> bytes;
    // Only a part of the message, so the wording around it may change.
    const char* problem;
  } cases[] = {
      {"empty", {}, "neither a WAVE nor an Ogg Vorbis file"},
      {"a PNG", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}, "neither a WAVE nor an Ogg Vorbis file"},
      {"RIFF of another kind", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}, "not WAVE"},
      {"cut short", cut, "data chunk is cut short"},
      {"no data chunk", noData, "without a data chunk"},
      {"six channels", WaveFile({.channels = 6}, std::vector<std::uint8_t>(12)), "6 channels"},
      {"12-bit samples", WaveFile({.bits = 12}, std::vector<std::uint8_t>(4)), "12-bit samples is not supported"},
      {"compressed WAVE", WaveFile({.tag = 2, .bits = 4}, std::vector<std::uint8_t>(4)), "WAVE format 2"},
      {"a broken Ogg stream", {oggHeader.begin(), oggHeader.end()}, "Ogg Vorbis stream cannot be decoded"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    try {
      AudioFile::Decode(c.bytes, "Bad");
      // Reached only when Decode returns; an exception that is not an AudioFileError passes the
      // catch and fails the test too.
      ADD_FAILURE() << "accepted";
    } catch (const AudioFileError& e) {
      EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
    }
  }
}

}  // namespace
