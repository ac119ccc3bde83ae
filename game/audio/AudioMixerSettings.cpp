// Reading the mixer settings and making the groups.
#include "game/audio/AudioMixerSettings.hpp"

#include "game/core/AssetJson.hpp"

namespace OrvelGames::Systems::AudioSystems {

// Turns three volumes, read from JSON or left at their defaults, into a small mixer tree. Sound
// and music are created with master as their parent, so master has to be made first.
AudioMixerGroups AudioMixerSettings::Groups() const {
  AudioMixerGroups groups;
  groups.master = std::make_shared<engine::AudioMixerGroup>("Master");
  groups.master->SetVolume(master);
  groups.sound = std::make_shared<engine::AudioMixerGroup>("Sound", groups.master);
  groups.sound->SetVolume(sound);
  groups.music = std::make_shared<engine::AudioMixerGroup>("Music", groups.master);
  groups.music->SetVolume(music);
  return groups;
}

AudioMixerSettings AudioMixerSettings::FromJson(const nlohmann::json& document) {
  using namespace AssetJson;
  ExpectFields(document, {"master", "sound", "music"});
  AudioMixerSettings settings;
  // The member's default is the fallback, so {"music": 0.3} changes the music alone and leaves
  // master and sound at 1.
  settings.master = ReadFloat(document, "master", settings.master);
  settings.sound = ReadFloat(document, "sound", settings.sound);
  settings.music = ReadFloat(document, "music", settings.music);
  return settings;
}

}  // namespace OrvelGames::Systems::AudioSystems
