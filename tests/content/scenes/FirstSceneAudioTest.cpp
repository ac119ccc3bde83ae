// The first scene's audio as shipped: a clip for every sound kind and for the music track,
// the sound and music groups under the master group, and the switches' systems in place.
#include <gtest/gtest.h>

#include "content/registry.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneManager.hpp"
#include "game/audio/HapticManager.hpp"
#include "game/audio/MusicSystem.hpp"
#include "game/audio/SoundSystem.hpp"
#include "game/audio/VibrationSystem.hpp"
#include "engine/core/Objects.hpp"
#include "tests/support/World.hpp"

namespace content {
namespace {

using namespace OrvelGames::Systems;
using namespace OrvelGames::Systems::AudioSystems;

TEST(FirstSceneAudio, EverySoundKindAndTheMusicTrackHaveAClipOnTheirOwnGroups) {
  engine::testing::World world;
  RegisterAll();
  engine::SceneManager::LoadScene(kFirstScene);
  world.Step(2);
  // Problems in reading an asset are logged with these words, so their absence shows that the
  // files were read without complaint.
  EXPECT_FALSE(engine::Log::Contains("Data asset")) << "every audio asset reads cleanly";

  auto* sound = Orvel::FindRegisteredSystem<SoundSystem::SoundSystem>();
  ASSERT_NE(sound, nullptr);
  // Each kind must lead to a sound with a clip, a length above 0.02 and a volume above zero, so an
  // entry that exists but could not be heard fails too. The trace names the kind that failed.
  for (SoundType type : {SoundType::ButtonClick, SoundType::ToggleButtonEnabled,
                         SoundType::ToggleButtonDisabled, SoundType::CurrencyUpdate}) {
    SCOPED_TRACE(std::string(ToString(type)));
    const Sound* found = sound->GetSoundData("", type);
    ASSERT_NE(found, nullptr);
    ASSERT_NE(found->Clip(), nullptr);
    EXPECT_GT(found->Clip()->Length(), 0.02);
    EXPECT_GT(found->Volume(), 0.0f);
  }
  auto* music = Orvel::FindRegisteredSystem<MusicSystem::MusicSystem>();
  ASSERT_NE(music, nullptr);
  const Music* track = music->GetMusicData("", MusicType::Music1);
  ASSERT_NE(track, nullptr);
  // The track has to be far longer than an effect: at least 4 against the 0.02 asked of a sound.
  EXPECT_GE(track->Clip()->Length(), 4.0);

  // Both groups are checked for null first, because every line below reads through them.
  ASSERT_NE(sound->AudioMixerGroup(), nullptr);
  ASSERT_NE(music->AudioMixerGroup(), nullptr);
  EXPECT_EQ(sound->AudioMixerGroup()->Name(), "Sound");
  EXPECT_EQ(music->AudioMixerGroup()->Name(), "Music");
  // The parents are compared as pointers: both groups must hang under the very same group, not
  // under two alike.
  EXPECT_EQ(sound->AudioMixerGroup()->Parent(), music->AudioMixerGroup()->Parent());
  // Compares the effective volumes, not the volumes set on the single groups.
  EXPECT_LT(music->AudioMixerGroup()->EffectiveVolume(), sound->AudioMixerGroup()->EffectiveVolume())
      << "music sits under the effects";
  EXPECT_NE(Orvel::FindRegisteredSystem<Vibration::VibrationSystem>(), nullptr);
  EXPECT_NE(engine::FindObjectOfType<Vibration::HapticManager>(), nullptr);
}

}  // namespace
}  // namespace content
