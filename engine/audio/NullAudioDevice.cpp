// NullAudioDevice: voice bookkeeping on a simulated clock.
#include "engine/audio/NullAudioDevice.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float EffectiveVolume(const AudioVoiceDef& def) {
  return def.output ? def.volume * def.output->EffectiveVolume() : def.volume;
}

}  // namespace

NullAudioDevice::Voice* NullAudioDevice::Find(AudioVoiceId voice) {
  const auto found = voices.find(voice);
  return found == voices.end() ? nullptr : &found->second;
}

const NullAudioDevice::Voice* NullAudioDevice::Find(AudioVoiceId voice) const {
  const auto found = voices.find(voice);
  return found == voices.end() ? nullptr : &found->second;
}

AudioVoiceId NullAudioDevice::Start(const AudioVoiceDef& def) {
  if (!def.clip || def.clip->Samples() == 0) return 0;
  const AudioVoiceId id = ++lastVoice;
  Voice& voice = voices.emplace(id, Voice{.def = def}).first->second;
  voice.def.pitch = std::clamp(def.pitch, AudioVoiceDef::MIN_PITCH, AudioVoiceDef::MAX_PITCH);
  played.push_back(PlayRecord{.voice = id,
                              .clip = def.clip->Name(),
                              .volume = EffectiveVolume(def),
                              .pitch = voice.def.pitch,
                              .loop = def.loop,
                              .oneShot = def.oneShot});
  return id;
}

float NullAudioDevice::Volume(AudioVoiceId voice) const {
  const Voice* found = Find(voice);
  return found ? EffectiveVolume(found->def) : 0.0f;
}

void NullAudioDevice::SetVolume(AudioVoiceId voice, float volume) {
  if (Voice* found = Find(voice)) found->def.volume = volume;
}

void NullAudioDevice::SetOutput(AudioVoiceId voice,
                                std::shared_ptr<const AudioMixerGroup> output) {
  if (Voice* found = Find(voice)) found->def.output = std::move(output);
}

void NullAudioDevice::Pause(AudioVoiceId voice) {
  if (Voice* found = Find(voice)) found->paused = true;
}

void NullAudioDevice::Resume(AudioVoiceId voice) {
  if (Voice* found = Find(voice)) found->paused = false;
}

void NullAudioDevice::Stop(AudioVoiceId voice) { voices.erase(voice); }

AudioVoiceState NullAudioDevice::State(AudioVoiceId voice) const {
  const Voice* found = Find(voice);
  if (!found) return AudioVoiceState::Stopped;
  return found->paused ? AudioVoiceState::Paused : AudioVoiceState::Playing;
}

double NullAudioDevice::Position(AudioVoiceId voice) const {
  const Voice* found = Find(voice);
  return found ? found->position : 0.0;
}

void NullAudioDevice::Update(double deltaSeconds) {
  for (auto it = voices.begin(); it != voices.end();) {
    Voice& voice = it->second;
    if (!voice.paused) {
      const double length = voice.def.clip->Length();
      voice.position += deltaSeconds * voice.def.pitch;
      if (voice.def.loop) {
        voice.position = std::fmod(voice.position, length);
      } else if (voice.position >= length) {
        it = voices.erase(it);
        continue;
      }
    }
    ++it;
  }
}

}  // namespace engine
