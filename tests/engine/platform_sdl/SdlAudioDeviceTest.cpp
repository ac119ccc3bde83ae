// SdlAudioDevice on SDL's dummy driver: sources play, pause, resume, overlap, loop and stop
// on real mixer channels, and voices end by themselves when their clip runs out.
#include "engine/platform/sdl/SdlAudioDevice.hpp"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "engine/audio/AudioPlayer.hpp"
#include "engine/audio/ClipSynthesizer.hpp"

namespace engine {
namespace {

// Runs real SDL_mixer channels without sound hardware: the suite picks the dummy driver, then each
// test opens its own device and closes it when it goes out of scope. Players or direct voice calls
// start sounds, and repeated updates let time pass until a condition holds. Tests that wait do so
// in real time, since the mixer plays at its own pace.
class SdlAudioDeviceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }

  // Updates the device until the predicate holds or two seconds pass.
  template <typename Predicate>
  static bool Within2s(SdlAudioDevice& device, Predicate done) {
    // 200 rounds of 10 ms make up the two seconds; the condition is tried before each round, so
    // one that already holds costs no wait.
    for (int i = 0; i < 200 && !done(); ++i) {
      SDL_Delay(10);
      device.Update(0.01);
    }
    return done();
  }
};

TEST_F(SdlAudioDeviceTest, SourcePlaysPausesResumesAndStops) {
  SdlAudioDevice device;
  EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");
  EXPECT_GT(device.Frequency(), 0);
  const ClipSynthesizer synth(device.Frequency());
  AudioPlayer source(device);
  source.SetClip(synth.MusicLoop());
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  ASSERT_TRUE(Within2s(device, [&] { return source.Time() > 0.02; }));

  source.Pause();
  EXPECT_FALSE(source.IsPlaying());
  const double held = source.Time();
  // Both clocks move on here, 50 ms of real time and 0.05 s of updates, and neither may shift the
  // paused position.
  SDL_Delay(50);
  device.Update(0.05);
  EXPECT_DOUBLE_EQ(source.Time(), held);

  source.UnPause();
  EXPECT_TRUE(source.IsPlaying());
  ASSERT_TRUE(Within2s(device, [&] { return source.Time() > held + 0.02; }));
  EXPECT_LT(source.Time(), held + 1.0) << "the pause must not count as playing time";

  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_DOUBLE_EQ(source.Time(), 0.0);
}

TEST_F(SdlAudioDeviceTest, OneShotsOverlapAndEndWhileALoopGoesOn) {
  SdlAudioDevice device;
  const ClipSynthesizer synth;  // converted to the output rate on first use
  const auto chime = synth.CoinChime();
  const auto click = synth.Click();
  AudioPlayer effects(device);
  effects.PlayOneShot(chime);
  effects.PlayOneShot(chime, 0.5f);
  // Channel -1 asks the mixer for the number of busy channels, so the second one-shot must not
  // have replaced the first.
  EXPECT_EQ(Mix_Playing(-1), 2);

  AudioPlayer looped(device);
  looped.SetClip(click);
  looped.SetLoop(true);
  looped.Play();

  ASSERT_TRUE(Within2s(device, [&] { return !effects.IsPlaying(); }))
      << "one-shots must end with their clip";
  EXPECT_TRUE(looped.IsPlaying()) << "a looped clip goes on past its length";
  looped.Stop();
  EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SdlAudioDeviceTest, VoicesStartWhenEveryInitialChannelIsBusy) {
  SdlAudioDevice device(SdlAudioDef{.mixChannels = 4, .maxMixChannels = 12});
  const auto tone = AudioClip::FromInt16("Tone", 1, 22050, std::vector<std::int16_t>(22050, 1000));
  std::vector<AudioVoiceId> voices;
  // 22050 samples at 22050 per second last one second, and half pitch stretches that to two, so
  // the first voices are still playing when the twelfth starts. Four channels exist at first; the
  // other eight must be added on demand.
  for (int i = 0; i < 12; ++i) voices.push_back(device.Start({.clip = tone, .pitch = 0.5f}));
  for (AudioVoiceId voice : voices) {
    ASSERT_NE(voice, 0u);
    EXPECT_EQ(device.State(voice), AudioVoiceState::Playing);
  }
  EXPECT_EQ(device.Start({.clip = tone}), 0u) << "beyond the channel limit nothing starts";

  device.Stop(voices[3]);
  // All twelve channels were taken, so this start can succeed only on the channel that the stopped
  // voice gave up.
  const AudioVoiceId reused = device.Start({.clip = tone, .pitch = 2.0f});
  EXPECT_NE(reused, 0u);
  EXPECT_EQ(device.State(voices[3]), AudioVoiceState::Stopped)
      << "a stopped voice stays stopped when its channel is reused";
  // Pausing through the old id must not reach the new voice that now plays on the same channel.
  device.Pause(voices[3]);
  EXPECT_EQ(device.State(reused), AudioVoiceState::Playing);
}

TEST_F(SdlAudioDeviceTest, OnlyOneDeviceOpensAtATime) {
  SdlAudioDevice device;
  EXPECT_THROW(SdlAudioDevice second, std::runtime_error);
  AudioPlayer source(device);
  source.PlayOneShot(ClipSynthesizer().CoinChime());
  EXPECT_TRUE(source.IsPlaying()) << "the refused second device must leave the first working";
}

}  // namespace
}  // namespace engine
