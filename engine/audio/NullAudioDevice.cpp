// NullAudioDevice: voice bookkeeping on a simulated clock.
#include "engine/audio/NullAudioDevice.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

// Keeps a table of voices and advances their positions by the time handed to Update, with nothing
// actually played. Start fills a slot and appends a play record; the other calls look the voice up
// by id through Find and, when it is gone, do nothing or answer as for a stopped voice. A slot is
// free exactly when its id is 0, and Stop and Update free one by resetting it to a default Voice.
// Gain is worked out on demand, so a later group change shows in Volume but not in records already
// made.
float EffectiveVolume(const AudioVoiceDef& def) {
  return def.output ? def.volume * def.output->EffectiveVolume() : def.volume;
}

}  // namespace

const NullAudioDevice::Voice* NullAudioDevice::Find(AudioVoiceId voice) const {
  // Free slots carry id 0, so without this check a lookup of 0 could return one as a live voice.
  if (voice == 0) return nullptr;
  const auto found = std::find_if(voices.begin(), voices.end(), [voice](const Voice& v) { return v.id == voice; });
  return found == voices.end() ? nullptr : &*found;
}

NullAudioDevice::Voice* NullAudioDevice::Find(AudioVoiceId voice) {
  return const_cast<Voice*>(std::as_const(*this).Find(voice));
}

std::size_t NullAudioDevice::LiveVoices() const {
  return static_cast<std::size_t>(std::count_if(voices.begin(), voices.end(), [](const Voice& v) { return v.id != 0; }));
}

AudioVoiceId NullAudioDevice::Start(const AudioVoiceDef& def) {
  if (!def.clip || def.clip->Samples() == 0) return 0;
  // Ids count up independently of slots, so an id kept from an ended voice does not match the
  // voice that later reuses its slot.
  const AudioVoiceId id = ++lastVoice;
  auto slot = std::find_if(voices.begin(), voices.end(), [](const Voice& v) { return v.id == 0; });
  if (slot == voices.end()) slot = voices.insert(voices.end(), Voice{});
  Voice& voice = *slot;
  voice = Voice{.id = id, .def = def};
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

void NullAudioDevice::Stop(AudioVoiceId voice) {
  if (Voice* found = Find(voice)) *found = Voice{};
}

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
  for (Voice& voice : voices) {
    if (voice.id == 0 || voice.paused) continue;
    // Start turns away missing and empty clips, so a live voice has a clip to ask.
    const double length = voice.def.clip->Length();
    voice.position += deltaSeconds * voice.def.pitch;
    if (voice.def.loop) {
      // The remainder keeps the overshoot: in a 2 s clip, 1.9 s plus a 0.3 s step lands at 0.2 s.
      voice.position = std::fmod(voice.position, length);
    } else if (voice.position >= length) {
      voice = Voice{};
    }
  }
}

}  // namespace engine
