// ClipSynthesizer: each generated clip has its length and layout, is audible without
// clipping, starts and ends without a pop, and the music loop wraps without a seam.
#include "engine/audio/ClipSynthesizer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

namespace engine {
namespace {

float Rms(const AudioClip& clip) {
  double sum = 0.0;
  for (float s : clip.FloatData()) sum += static_cast<double>(s) * s;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(clip.FloatData().size())));
}

float Peak(const AudioClip& clip) {
  float peak = 0.0f;
  for (float s : clip.FloatData()) peak = std::max(peak, std::abs(s));
  return peak;
}

// Largest step between neighbouring frames of one channel in frames [from, to).
float LargestStep(const AudioClip& clip, int channel, std::size_t from, std::size_t to) {
  float step = 0.0f;
  for (std::size_t i = from + 1; i < to; ++i) {
    step = std::max(step, std::abs(clip.Sample(i, channel) - clip.Sample(i - 1, channel)));
  }
  return step;
}

// Sign changes in frames [from, to) of channel 0.
int ZeroCrossings(const AudioClip& clip, std::size_t from, std::size_t to) {
  int count = 0;
  for (std::size_t i = from + 1; i < to; ++i) {
    if ((clip.Sample(i - 1, 0) < 0.0f) != (clip.Sample(i, 0) < 0.0f)) ++count;
  }
  return count;
}

TEST(ClipSynthesizerTest, EveryClipHasItsShapeAndIsAudibleWithoutClipping) {
  struct Expected {
    const char* name;
    int channels;
    double length;  // seconds
  };
  const Expected expected[] = {
      {"Click", 1, 0.05}, {"ToggleOn", 1, 0.12}, {"ToggleOff", 1, 0.12},
      {"CoinChime", 1, 0.6}, {"MusicLoop", 2, 4.0},
  };
  const ClipSynthesizer synth;
  const auto clips = synth.GenerateAll();
  ASSERT_EQ(clips.size(), std::size(expected));
  for (std::size_t i = 0; i < clips.size(); ++i) {
    const AudioClip& clip = *clips[i];
    SCOPED_TRACE(clip.Name());
    EXPECT_EQ(clip.Name(), expected[i].name);
    EXPECT_EQ(clip.Channels(), expected[i].channels);
    EXPECT_EQ(clip.Frequency(), ClipSynthesizer::DEFAULT_SAMPLE_RATE);
    EXPECT_NEAR(clip.Length(), expected[i].length, 1.0 / clip.Frequency());
    EXPECT_GT(Rms(clip), 0.05f);
    EXPECT_GT(Peak(clip), 0.5f);
    EXPECT_LE(Peak(clip), 1.0f);
  }
}

TEST(ClipSynthesizerTest, EffectsStartAndEndInSilence) {
  const ClipSynthesizer synth;
  for (const auto& clip : {synth.Click(), synth.ToggleBlip(true), synth.ToggleBlip(false),
                           synth.CoinChime()}) {
    SCOPED_TRACE(clip->Name());
    EXPECT_LT(std::abs(clip->Sample(0, 0)), 1e-3f);
    EXPECT_LT(std::abs(clip->Sample(clip->Samples() - 1, 0)), 1e-3f);
  }
}

TEST(ClipSynthesizerTest, MusicLoopWrapsAsSmoothlyAsItPlays) {
  // Notes still sounding at the end must carry on at the start: the step across the seam
  // is no larger than the steps just before and after it.
  const auto loop = ClipSynthesizer().MusicLoop();
  constexpr std::size_t NEAR = 100;  // frames on each side of the seam
  const std::size_t end = loop->Samples();
  for (int channel = 0; channel < 2; ++channel) {
    SCOPED_TRACE(channel);
    const float seam = std::abs(loop->Sample(0, channel) - loop->Sample(end - 1, channel));
    const float around = std::max(LargestStep(*loop, channel, end - NEAR, end),
                                  LargestStep(*loop, channel, 0, NEAR));
    EXPECT_GT(around, 0.0f) << "the loop is meant to sound across its seam";
    EXPECT_LE(seam, around);
  }
}

TEST(ClipSynthesizerTest, ToggleBlipsSweepUpWhenEnabledAndDownWhenDisabled) {
  const ClipSynthesizer synth;
  const auto on = synth.ToggleBlip(true);
  const auto off = synth.ToggleBlip(false);
  const std::size_t quarter = on->Samples() / 4;
  EXPECT_GT(ZeroCrossings(*on, 3 * quarter, 4 * quarter), ZeroCrossings(*on, 0, quarter));
  EXPECT_LT(ZeroCrossings(*off, 3 * quarter, 4 * quarter), ZeroCrossings(*off, 0, quarter));
}

TEST(ClipSynthesizerTest, ClipsFollowTheChosenSampleRate) {
  const ClipSynthesizer synth(48000);
  const auto loop = synth.MusicLoop();
  EXPECT_EQ(loop->Frequency(), 48000);
  EXPECT_EQ(loop->Samples(), 4u * 48000u);
  EXPECT_THROW(ClipSynthesizer(0), std::invalid_argument);
}

}  // namespace
}  // namespace engine
