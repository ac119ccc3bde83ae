// AudioSource component through the engine's AudioOutput: play-on-awake when enabled,
// silence when disabled or destroyed, voices advanced by the frame, and sources moved to
// a replacement device.
#include "engine/audio/AudioSource.hpp"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioOutput.hpp"
#include "engine/audio/NullAudioDevice.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Objects.hpp"
#include "tests/support/World.hpp"

namespace engine::testing {
namespace {

// Runs AudioSource components in a World whose AudioOutput has been handed a recording device.
// Enabling a source with play-on-awake starts its clip, disabling or destroying it ends its
// voices, and stepping the World moves the device's clock. AudioOutput owns the device, so the
// fixture's raw pointer is good only while the output keeps it.
std::shared_ptr<const AudioClip> Clip(const char* name, double seconds) {
  constexpr int rate = 1000;  // Hz
  return AudioClip::FromFloat(name, 1, rate,
                              std::vector<float>(static_cast<std::size_t>(seconds * rate), 0.5f));
}

class AudioSources : public ::testing::Test {
 protected:
  // Members are initialised in the order declared, so the World stands before Install runs for the
  // next one.
  World world;
  NullAudioDevice* device = Install();
  std::shared_ptr<const AudioClip> music = Clip("Music", 1.0);
  std::shared_ptr<const AudioClip> click = Clip("Click", 0.1);

  static NullAudioDevice* Install() {
    auto owned = std::make_unique<NullAudioDevice>();
    // Taken before the move, which leaves owned null.
    NullAudioDevice* raw = owned.get();
    AudioOutput::Instance().SetDevice(std::move(owned));
    return raw;
  }

  // Configured before it wakes, as scene and prefab builders do.
  AudioSource* BuiltSource(bool playOnAwake) {
    // On an active object AddComponent would otherwise wake the source at once, before its clip
    // and flags are set. The scope ends on return, and the source wakes then.
    Engine::BuildScope scope;
    auto* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
    source->SetClip(music);
    source->SetLoop(true);
    source->SetPlayOnAwake(playOnAwake);
    return source;
  }
};

TEST_F(AudioSources, PlayOnAwakeStartsWhenEnabledAndDisablingStops) {
  AudioSource* quiet = BuiltSource(false);
  EXPECT_FALSE(quiet->IsPlaying());
  AudioSource* source = BuiltSource(true);
  // The quiet source left no record, so the only one is the second source's.
  ASSERT_EQ(device->Played().size(), 1u);
  EXPECT_EQ(device->Played()[0].clip, "Music");
  EXPECT_TRUE(device->Played()[0].loop);

  source->PlayOneShot(click);
  source->SetEnabled(false);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(device->LiveVoices(), 0u) << "one-shots stop with the source";
  source->SetEnabled(true);
  EXPECT_TRUE(source->IsPlaying()) << "enabled again, it starts again";

  source->gameObject().SetActive(false);
  EXPECT_EQ(device->LiveVoices(), 0u);
  source->gameObject().SetActive(true);
  Destroy(&source->gameObject());
  // Destroy takes effect at the end of a frame, so a step is needed before the count.
  world.Step();
  EXPECT_EQ(device->LiveVoices(), 0u);
  // The four are the first wake, the click, SetEnabled(true) and SetActive(true).
  EXPECT_EQ(device->Played().size(), 4u) << "each enabling with play-on-awake starts the clip";
}

TEST_F(AudioSources, TheFrameAdvancesTheDeviceSoOneShotsEnd) {
  auto* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
  source->PlayOneShot(click);
  world.StepSeconds(0.05);
  EXPECT_TRUE(source->IsPlaying());
  // Brings the total to about 0.15 s, past the click's 0.1 s.
  world.StepSeconds(0.1);
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSources, ReplacingTheDeviceMovesSourcesOver) {
  AudioSource* source = BuiltSource(true);
  ASSERT_TRUE(source->IsPlaying());
  NullAudioDevice* old = device;
  // Read before the switch, since the old device belongs to AudioOutput and need not survive being
  // replaced.
  const std::size_t oldVoices = old->LiveVoices();
  EXPECT_EQ(oldVoices, 1u);

  NullAudioDevice* replacement = Install();
  // The source was not told of the change; it must give the output's present device.
  EXPECT_EQ(&source->Device(), replacement);
  EXPECT_FALSE(source->IsPlaying()) << "what played on the old device stopped with it";
  source->Play();
  ASSERT_EQ(replacement->Played().size(), 1u);
  EXPECT_TRUE(source->IsPlaying());

  // Null does not leave the output empty: a NullAudioDevice steps in, and the source follows to
  // it.
  AudioOutput::Instance().SetDevice(nullptr);
  EXPECT_NE(dynamic_cast<NullAudioDevice*>(&AudioOutput::Instance().device()), nullptr);
  EXPECT_EQ(&source->Device(), &AudioOutput::Instance().device());
}

}  // namespace
}  // namespace engine::testing
