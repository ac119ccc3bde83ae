// A headless game for the audio tests: the registry, the recording audio and haptics
// devices, short clips in the clip library, and sound and music systems configured before
// they wake, as the first scene configures them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClipLibrary.hpp"
#include "engine/audio/AudioOutput.hpp"
#include "engine/audio/NullAudioDevice.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/haptics/HapticsOutput.hpp"
#include "engine/haptics/NullHapticsDevice.hpp"
#include "game/audio/MusicSystem.hpp"
#include "game/audio/SoundSystem.hpp"
#include "game/core/Orvel.hpp"
#include "tests/support/World.hpp"

namespace OrvelGames::Systems::AudioSystems::testing {

// Sets up audio and haptics devices that record instead of play, a few synthetic clips, and sound
// and music systems filled with known data. TestClip makes a constant mono signal at a low rate,
// so a 0.05 second clip has just 50 samples. The AudioWorld constructor installs the devices,
// registers the clips and then creates the systems. Tests reach the systems through the registry
// and read what was played from the audio device.
inline std::shared_ptr<const engine::AudioClip> TestClip(const char* name, double seconds) {
  constexpr int rate = 1000;  // Hz
  return engine::AudioClip::FromFloat(
      name, 1, rate, std::vector<float>(static_cast<std::size_t>(seconds * rate), 0.5f));
}

struct AudioWorld {
  explicit AudioWorld(engine::testing::WorldOptions options = {}, bool hapticsCapable = true)
      : world(options) {
    auto audio = std::make_unique<engine::NullAudioDevice>();
    // The plain pointer has to be taken before the move, since the output owns the device
    // afterwards. The haptics device below is handled the same way.
    audioDevice = audio.get();
    engine::AudioOutput::Instance().SetDevice(std::move(audio));
    auto haptics = std::make_unique<engine::NullHapticsDevice>(hapticsCapable);
    hapticsDevice = haptics.get();
    engine::HapticsOutput::Instance().SetDevice(std::move(haptics));
    engine::AudioClipLibrary::Register(click);
    engine::AudioClipLibrary::Register(toggleOn);
    engine::AudioClipLibrary::Register(tune);
    engine::AudioClipLibrary::Register(other);
    // Holds to the end of the constructor, so the mixer groups and lists assigned below are in
    // place when the systems wake.
    engine::Engine::BuildScope scope;
    engine::GameObject::Create("Orvel")->AddComponent<Orvel>();
    auto* soundSystem = engine::GameObject::Create("SoundSystem")->AddComponent<SoundSystem::SoundSystem>();
    soundSystem->soundMixerGroup = soundGroup;
    // The order counts: two of these sounds are button clicks, and a look-up by type returns the
    // first. The second can be found by name.
    soundSystem->uiSounds = {&clickSound, &namedToggle, &secondClick};
    auto* musicSystem = engine::GameObject::Create("MusicSystem")->AddComponent<MusicSystem::MusicSystem>();
    musicSystem->musicMixerGroup = musicGroup;
    musicSystem->musicList = {&plainTrack, &typedTrack};
  }

  // Dereferenced without a check, so this and music() may be called only while the systems are
  // registered.
  SoundSystem::SoundSystem& sound() { return *Orvel::GetSystem<SoundSystem::SoundSystem>(); }
  MusicSystem::MusicSystem& music() { return *Orvel::GetSystem<MusicSystem::MusicSystem>(); }

  // The application goes to the background, which saves.
  void Background() {
    world.platform().QueuePause(true);
    world.Step();
  }

  // Returns clip names in order of playing, not sound names. Playing the sound "Second" shows up
  // as "ToggleOn".
  std::vector<std::string> PlayedClips() const {
    std::vector<std::string> names;
    for (const auto& record : audioDevice->Played()) names.push_back(record.clip);
    return names;
  }

  engine::testing::World world;
  // Borrowed from the outputs, which own the devices.
  engine::NullAudioDevice* audioDevice = nullptr;
  engine::NullHapticsDevice* hapticsDevice = nullptr;

  std::shared_ptr<engine::AudioMixerGroup> soundGroup =
      std::make_shared<engine::AudioMixerGroup>("Sound");
  std::shared_ptr<engine::AudioMixerGroup> musicGroup =
      std::make_shared<engine::AudioMixerGroup>("Music");
  // The clips are declared before the sounds and tracks because the initialisers of those copy
  // these pointers.
  std::shared_ptr<const engine::AudioClip> click = TestClip("Click", 0.05);
  std::shared_ptr<const engine::AudioClip> toggleOn = TestClip("ToggleOn", 0.1);
  // Long enough for a test to let music run for half a second, pause it and resume before the
  // track ends.
  std::shared_ptr<const engine::AudioClip> tune = TestClip("Tune", 2.0);
  std::shared_ptr<const engine::AudioClip> other = TestClip("Other", 2.0);

  // Has its own volume of 0.5, which lets tests tell the sound's volume apart from a source's.
  Sound clickSound{{.type = SoundType::ButtonClick, .name = "Click", .clip = click, .volume = 0.5f}};
  Sound namedToggle{{.type = SoundType::ToggleButtonEnabled, .name = "Toggle", .clip = toggleOn}};
  // Shares its type with clickSound and its clip with namedToggle, so only its name tells it
  // apart.
  Sound secondClick{{.type = SoundType::ButtonClick, .name = "Second", .clip = toggleOn}};
  // The untyped track, which a request with a blank name and MusicType::None selects.
  Music plainTrack{{.type = MusicType::None, .name = "Plain", .clip = tune}};
  Music typedTrack{{.type = MusicType::Music1, .name = "Typed", .clip = other}};
};

}  // namespace OrvelGames::Systems::AudioSystems::testing
