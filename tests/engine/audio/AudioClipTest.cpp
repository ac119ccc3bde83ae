// AudioClip: shape validation with the clip named in the error, and sample access in
// both formats.
#include "engine/audio/AudioClip.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace engine {
namespace {

// Builds clips from float and 16-bit samples, then checks the refusals and the values read back. A
// bad shape must throw std::invalid_argument with the clip's name in quotes and a word for the
// fault; a good one is read by frame and channel.
TEST(AudioClipTest, MalformedClipsAreRefusedWithTheirName) {
  struct Case {
    int channels;
    int frequency;
    std::size_t samples;
    const char* problem;
  };
  // Each row breaks one rule, so the word looked for belongs to that rule: 6 samples divide evenly
  // by 3 channels, while 5 over 2 channels leave half a frame.
  const Case cases[] = {
      {0, 44100, 4, "channels"}, {3, 44100, 6, "channels"},  {1, 0, 4, "frequency"},
      {1, -8000, 4, "frequency"}, {2, 44100, 5, "whole number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    try {
      AudioClip::FromFloat("Broken", c.channels, c.frequency, std::vector<float>(c.samples));
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find("'Broken'"), std::string::npos) << message;
      EXPECT_NE(message.find(c.problem), std::string::npos) << message;
    }
  }
}

TEST(AudioClipTest, StereoInt16SamplesReadBackScaled) {
  // Six values over two channels make 3 frames. Values are divided by 32768, so 16384 reads 0.5
  // and -32768 reads -1, while 32767 falls just short of 1 and gets a tolerance.
  const auto clip = AudioClip::FromInt16("Pair", 2, 8000, {0, 16384, -32768, 32767, 8192, -8192});
  EXPECT_EQ(clip->Format(), AudioSampleFormat::Int16);
  EXPECT_EQ(clip->Samples(), 3u);
  EXPECT_DOUBLE_EQ(clip->Length(), 3.0 / 8000.0);
  EXPECT_TRUE(clip->FloatData().empty());
  EXPECT_EQ(clip->Int16Data().size(), 6u);
  EXPECT_FLOAT_EQ(clip->Sample(0, 1), 0.5f);
  EXPECT_FLOAT_EQ(clip->Sample(1, 0), -1.0f);
  EXPECT_NEAR(clip->Sample(1, 1), 1.0f, 1e-4);
  EXPECT_FLOAT_EQ(clip->Sample(2, 1), -0.25f);
  EXPECT_THROW(clip->Sample(3, 0), std::out_of_range);
}

}  // namespace
}  // namespace engine
