// AudioPlayer on the null device: overlap, pause and resume, stop, looping, pitch, and
// the volume chain through nested mixer groups.
#include "engine/audio/AudioPlayer.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioMixerGroup.hpp"
#include "engine/audio/NullAudioDevice.hpp"

namespace engine {
namespace {

// Plays through a device whose clock moves only in Update, so each test decides how much time
// passes. The device offers two views: Played keeps a record of each voice started, with its
// volume, loop and one-shot flags, while LiveVoices counts the voices not yet ended, paused ones
// included. Tests change the player or its groups between updates and compare both views with the
// player's own IsPlaying and Time.
constexpr int RATE = 1000;  // Hz; small clips, exact lengths

// A mono clip of constant 0.5. Its frame count is seconds times RATE, so 0.1 s gives 100 frames.
std::shared_ptr<const AudioClip> Clip(const char* name, double seconds) {
  return AudioClip::FromFloat(name, 1, RATE,
                              std::vector<float>(static_cast<std::size_t>(seconds * RATE), 0.5f));
}

// Players are locals of the test bodies and die before the fixture's members, so the device
// outlives the players that hold voices on it.
class AudioPlayerTest : public ::testing::Test {
 protected:
  NullAudioDevice device;
  std::shared_ptr<const AudioClip> song = Clip("Song", 1.0);
  std::shared_ptr<const AudioClip> click = Clip("Click", 0.1);
};

TEST_F(AudioPlayerTest, OneShotsOverlapEachOtherAndTheMainClip) {
  AudioPlayer source(device);
  source.SetClip(song);
  source.SetVolume(0.8f);
  source.Play();
  source.PlayOneShot(click, 0.5f);
  source.PlayOneShot(click);

  ASSERT_EQ(device.Played().size(), 3u);
  EXPECT_EQ(device.LiveVoices(), 3u);
  const std::vector<NullAudioDevice::PlayRecord>& played = device.Played();
  EXPECT_EQ(played[0].clip, "Song");
  EXPECT_FALSE(played[0].oneShot);
  EXPECT_FLOAT_EQ(played[0].volume, 0.8f);
  for (std::size_t i : {1u, 2u}) {
    EXPECT_EQ(played[i].clip, "Click");
    EXPECT_TRUE(played[i].oneShot);
    EXPECT_FALSE(played[i].loop);
  }
  // A one-shot's scale multiplies the source's volume: 0.8 * 0.5 = 0.4. Without a scale it stays
  // at 0.8.
  EXPECT_FLOAT_EQ(played[1].volume, 0.4f);
  EXPECT_FLOAT_EQ(played[2].volume, 0.8f);

  device.Update(0.05);
  EXPECT_EQ(device.LiveVoices(), 3u);
  // Now 0.15 s in: past the click's 0.1 s, well short of the song's 1 s.
  device.Update(0.1);
  EXPECT_EQ(device.LiveVoices(), 1u) << "one-shots end with their clip, the main clip goes on";
  EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioPlayerTest, OneShotAloneCountsAsPlaying) {
  AudioPlayer source(device);
  source.PlayOneShot(click);
  EXPECT_TRUE(source.IsPlaying());
  device.Update(0.2);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioPlayerTest, PlayRestartsTheMainClipInsteadOfAddingOne) {
  AudioPlayer source(device);
  source.SetClip(song);
  source.Play();
  device.Update(0.4);
  // The second Play must replace the running voice; adding one would leave two live.
  source.Play();
  EXPECT_EQ(device.LiveVoices(), 1u);
  EXPECT_DOUBLE_EQ(source.Time(), 0.0);
}

TEST_F(AudioPlayerTest, PauseHoldsEveryVoiceWhereItIsAndUnPauseGoesOn) {
  AudioPlayer source(device);
  source.SetClip(song);
  source.Play();
  device.Update(0.3);
  source.PlayOneShot(click);
  source.Pause();

  EXPECT_FALSE(source.IsPlaying());
  // Longer than both clips, so a voice that kept running while paused would be gone afterwards.
  device.Update(5.0);
  EXPECT_EQ(device.LiveVoices(), 2u) << "paused voices must not run out";
  EXPECT_NEAR(source.Time(), 0.3, 1e-9);

  source.UnPause();
  EXPECT_TRUE(source.IsPlaying());
  // The click had not advanced before the pause, so 0.2 s covers its full 0.1 s, while the song
  // moves from 0.3 to 0.5.
  device.Update(0.2);
  EXPECT_NEAR(source.Time(), 0.5, 1e-9);
  EXPECT_EQ(device.LiveVoices(), 1u) << "the resumed one-shot ran to its end";
  EXPECT_EQ(device.Played().size(), 2u) << "resuming must not start anything anew";
}

TEST_F(AudioPlayerTest, StopEndsEveryVoiceOfTheSource) {
  AudioPlayer source(device);
  AudioPlayer other(device);
  // A second player on the same device shows that Stop reaches only its own source's voices: of
  // three live ones, this one is left.
  other.PlayOneShot(click);
  source.SetClip(song);
  source.Play();
  source.PlayOneShot(click);

  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_DOUBLE_EQ(source.Time(), 0.0);
  EXPECT_EQ(device.LiveVoices(), 1u);
  EXPECT_TRUE(other.IsPlaying());
  // Stop ends the voices instead of pausing them, so there is nothing left to resume.
  source.UnPause();
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioPlayerTest, DestroyingTheSourceStopsItsVoices) {
  {
    AudioPlayer source(device);
    source.SetClip(song);
    // A looping song does not end by itself, so only the destructor can bring the live count to
    // zero.
    source.SetLoop(true);
    source.Play();
    source.PlayOneShot(click);
  }
  EXPECT_EQ(device.LiveVoices(), 0u);
}

TEST_F(AudioPlayerTest, PitchAndLoopDecideHowLongTheClipPlays) {
  struct Case {
    float pitch;
    bool loop;
    double elapsed;  // seconds
    bool playing;
    double time;     // seconds into the clip
  };
  // The expected time is elapsed * pitch, back to 0 once a clip without loop has ended, and
  // wrapped at 1 s with loop: 1.9 * 0.5 = 0.95 still plays, and 2.5 * 0.5 = 1.25 wraps to 0.25.
  const Case cases[] = {
      {1.0f, false, 0.9, true, 0.9},  {1.0f, false, 1.1, false, 0.0},
      {2.0f, false, 0.6, false, 0.0}, {0.5f, false, 1.9, true, 0.95},
      {1.0f, true, 2.5, true, 0.5},   {0.5f, true, 2.5, true, 0.25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " loop " << c.loop << " after "
                                    << c.elapsed << " s");
    AudioPlayer source(device);
    source.SetClip(song);
    source.SetPitch(c.pitch);
    source.SetLoop(c.loop);
    source.Play();
    // The margin absorbs rounding in the sum: nine additions of 0.1 come out slightly below 0.9,
    // and without it a tenth update would run.
    for (double t = 0.0; t < c.elapsed - 1e-9; t += 0.1) device.Update(0.1);
    EXPECT_EQ(source.IsPlaying(), c.playing);
    EXPECT_NEAR(source.Time(), c.time, 1e-6);
    // The device is shared by all rows and its records pile up, so this row's start is the last
    // one.
    EXPECT_EQ(device.Played().back().loop, c.loop);
  }
}

TEST_F(AudioPlayerTest, NestedGroupVolumesMultiplyAndApplyWhilePlaying) {
  auto master = std::make_shared<AudioMixerGroup>("Master");
  auto effects = std::make_shared<AudioMixerGroup>("Effects", master);
  master->SetVolume(0.5f);
  effects->SetVolume(0.5f);
  AudioPlayer source(device);
  source.SetClip(song);
  source.SetVolume(0.8f);
  source.SetOutputAudioMixerGroup(effects);
  source.Play();
  source.PlayOneShot(click, 0.5f);
  const AudioVoiceId main = device.Played()[0].voice;
  const AudioVoiceId shot = device.Played()[1].voice;
  // Source times both groups: 0.8 * 0.5 * 0.5 = 0.2. The one-shot's own 0.5 halves that again.
  EXPECT_FLOAT_EQ(device.Played()[0].volume, 0.2f);
  EXPECT_FLOAT_EQ(device.Played()[1].volume, 0.1f);

  // Nothing is called on the source here: voices already playing must follow a change two groups
  // up.
  master->SetVolume(1.0f);
  EXPECT_FLOAT_EQ(device.Volume(main), 0.4f);
  EXPECT_FLOAT_EQ(device.Volume(shot), 0.2f);

  source.SetMute(true);
  EXPECT_FLOAT_EQ(device.Volume(main), 0.0f);
  EXPECT_FLOAT_EQ(device.Volume(shot), 0.0f);
  source.SetMute(false);
  // The one-shot keeps its scale through muting and a new volume: 0.4 * 1.0 * 0.5 = 0.2 for the
  // song, half of it for the click.
  source.SetVolume(0.4f);
  EXPECT_FLOAT_EQ(device.Volume(main), 0.2f);
  EXPECT_FLOAT_EQ(device.Volume(shot), 0.1f);

  source.SetOutputAudioMixerGroup(nullptr);
  EXPECT_FLOAT_EQ(device.Volume(main), 0.4f);
}

TEST_F(AudioPlayerTest, NothingToPlayStartsNothing) {
  AudioPlayer source(device);
  source.Play();
  source.PlayOneShot(nullptr);
  // A clip without samples is a valid clip, yet it must not start a voice.
  source.PlayOneShot(AudioClip::FromFloat("Empty", 1, RATE, {}));
  EXPECT_TRUE(device.Played().empty());
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioPlayerTest, OutOfRangeSettingsAreClampedToWhatTheMixCanPlay) {
  AudioPlayer source(device);
  source.SetVolume(4.0f);
  EXPECT_FLOAT_EQ(source.Volume(), 1.0f);
  source.SetVolume(-1.0f);
  EXPECT_FLOAT_EQ(source.Volume(), 0.0f);
  // Zero and negative pitch land on the same lower bound, so there is no playing backwards.
  source.SetPitch(0.0f);
  EXPECT_FLOAT_EQ(source.Pitch(), AudioVoiceDef::MIN_PITCH);
  source.SetPitch(-2.0f);
  EXPECT_FLOAT_EQ(source.Pitch(), AudioVoiceDef::MIN_PITCH);
  source.SetPitch(10.0f);
  EXPECT_FLOAT_EQ(source.Pitch(), AudioVoiceDef::MAX_PITCH);
}

}  // namespace
}  // namespace engine
