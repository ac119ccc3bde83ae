// SdlAudioDevice: voices on SDL_mixer channels, clips converted with SDL_AudioStream.
#include "engine/platform/sdl/SdlAudioDevice.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

namespace engine {

namespace {

// Set only once the constructor has nothing left to open, so a failed attempt leaves it false and
// another can follow. SDL_mixer's output is global to the process, hence one flag for all
// instances.
bool deviceOpen = false;

double Seconds(std::uint64_t ticks) {
  return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// Clamps the product, not its factors: volume 2.0 in a group at 0.5 still gives full volume, while
// 0.5 in a group at 0.5 gives 0.25 * 128 = 32.
int MixVolume(const AudioVoiceDef& def) {
  const float gain = def.output ? def.volume * def.output->EffectiveVolume() : def.volume;
  return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

std::runtime_error SdlError(const char* what) {
  return std::runtime_error(std::string("audio: ") + what + ": " + SDL_GetError());
}

}  // namespace

void SdlAudioDevice::ChunkDeleter::operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }

SdlAudioDevice::SdlAudioDevice(const SdlAudioDef& def) : maxMixChannels(def.maxMixChannels) {
  if (deviceOpen) throw std::runtime_error("audio: an SDL audio device is already open");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) throw SdlError("cannot start SDL audio");
  if (Mix_OpenAudioDevice(def.frequency, AUDIO_F32SYS, def.outputChannels, def.bufferFrames,
                          nullptr, SDL_AUDIO_ALLOW_ANY_CHANGE) != 0) {
    // The message is built before the subsystem is shut down, which could change SDL's error text.
    // The shutdown has to happen here because a throwing constructor never reaches the destructor.
    const std::runtime_error error = SdlError("cannot open the audio output");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    throw error;
  }
  // The device may open with other settings than requested, so the actual ones are read back;
  // ChunkFor converts every clip to them.
  Mix_QuerySpec(&frequency, &format, &outputChannels);
  voices.resize(static_cast<std::size_t>(Mix_AllocateChannels(std::max(def.mixChannels, 1))));
  // A voice id stores its channel in CHANNEL_BITS bits, so growth must stop at the channels those
  // bits can number.
  maxMixChannels = std::min(maxMixChannels, 1 << CHANNEL_BITS);
  deviceOpen = true;
}

SdlAudioDevice::~SdlAudioDevice() {
  // Playback stops before the converted samples are freed, and the chunks are freed while the
  // mixer is still open.
  Mix_HaltChannel(-1);
  converted.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  deviceOpen = false;
}

// Converts once per clip and pitch, then reuses the result. The key holds a bare address, which
// stays unique because the entry also shares ownership of the clip. Null when the conversion
// fails.
Mix_Chunk* SdlAudioDevice::ChunkFor(const std::shared_ptr<const AudioClip>& clip, float pitch) {
  const auto key = std::make_pair(clip.get(), pitch);
  if (const auto found = converted.find(key); found != converted.end()) {
    return found->second.chunk.get();
  }
  const bool isFloat = clip->Format() == AudioSampleFormat::Float32;
  const void* data = isFloat ? static_cast<const void*>(clip->FloatData().data())
                             : static_cast<const void*>(clip->Int16Data().data());
  const std::size_t size =
      isFloat ? clip->FloatData().size_bytes() : clip->Int16Data().size_bytes();
  if (size > static_cast<std::size_t>(INT_MAX)) return nullptr;
  // Declaring the clip faster or slower than it is recorded resamples it to the pitch.
  const int sourceRate = std::max(1, static_cast<int>(std::lround(clip->Frequency() * pitch)));
  // At pitch 2, a 44100 Hz clip is declared as 88200 Hz; on a 44100 Hz output that leaves half the
  // frames, so it plays twice as fast and an octave higher.
  SDL_AudioStream* stream =
      SDL_NewAudioStream(isFloat ? AUDIO_F32SYS : AUDIO_S16SYS,
                         static_cast<Uint8>(clip->Channels()), sourceRate, format,
                         static_cast<Uint8>(outputChannels), frequency);
  if (!stream) return nullptr;
  Converted entry{.clip = clip, .bytes = {}, .chunk = nullptr};
  // Without the flush, the stream could hold back the last samples and the available size would
  // come out short.
  if (SDL_AudioStreamPut(stream, data, static_cast<int>(size)) == 0 &&
      SDL_AudioStreamFlush(stream) == 0) {
    entry.bytes.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)));
    const int got =
        SDL_AudioStreamGet(stream, entry.bytes.data(), static_cast<int>(entry.bytes.size()));
    entry.bytes.resize(static_cast<std::size_t>(std::max(got, 0)));
  }
  SDL_FreeAudioStream(stream);
  if (entry.bytes.empty()) return nullptr;
  // The chunk points into these bytes rather than copying them, so they must outlive it and keep
  // their address when the entry is moved into the map.
  entry.chunk.reset(Mix_QuickLoad_RAW(entry.bytes.data(), static_cast<Uint32>(entry.bytes.size())));
  if (!entry.chunk) return nullptr;
  return converted.emplace(key, std::move(entry)).first->second.chunk.get();
}

// Mix_Playing also counts paused channels, so a paused voice keeps its place. When all are busy
// the channels double up to the limit: 16 become 32 and channel 16 is returned. Gives -1 when no
// more can be had.
int SdlAudioDevice::FreeChannel() {
  for (std::size_t channel = 0; channel < voices.size(); ++channel) {
    if (!Mix_Playing(static_cast<int>(channel))) return static_cast<int>(channel);
  }
  const int count = static_cast<int>(voices.size());
  if (count >= maxMixChannels) return -1;
  voices.resize(static_cast<std::size_t>(Mix_AllocateChannels(std::min(count * 2, maxMixChannels))));
  return static_cast<int>(voices.size()) > count ? count : -1;
}

AudioVoiceId SdlAudioDevice::Start(const AudioVoiceDef& def) {
  if (!def.clip || def.clip->Samples() == 0) return 0;
  const float pitch = std::clamp(def.pitch, AudioVoiceDef::MIN_PITCH, AudioVoiceDef::MAX_PITCH);
  Mix_Chunk* chunk = ChunkFor(def.clip, pitch);
  if (!chunk) return 0;
  const int channel = FreeChannel();
  if (channel < 0) return 0;
  // Taken only after FreeChannel, which may resize the voices and invalidate earlier references.
  Voice& voice = voices[static_cast<std::size_t>(channel)];
  voice = Voice{.id = 0, .def = def, .channel = channel, .mixVolume = MixVolume(def),
                .started = SDL_GetPerformanceCounter()};
  voice.def.pitch = pitch;
  // Set before playing, or the sound could begin at the volume of the channel's previous voice.
  Mix_Volume(channel, voice.mixVolume);
  if (Mix_PlayChannel(channel, chunk, def.loop ? -1 : 0) < 0) {
    voice = Voice{};
    return 0;
  }
  // The serial sits above the channel bits: with 8 such bits, serial 3 on channel 5 would give 3 *
  // 256 + 5 = 773.
  voice.id = (++lastSerial << CHANNEL_BITS) | static_cast<AudioVoiceId>(channel);
  return voice.id;
}

// The low bits find the slot, then the whole id must match, so an id from an earlier voice on a
// reused channel is rejected. A voice that has played out also counts as gone, even before Update
// clears it.
const SdlAudioDevice::Voice* SdlAudioDevice::Live(AudioVoiceId id) const {
  const auto channel = static_cast<std::size_t>(id & ((AudioVoiceId{1} << CHANNEL_BITS) - 1));
  if (id == 0 || channel >= voices.size() || voices[channel].id != id ||
      !Mix_Playing(static_cast<int>(channel))) {
    return nullptr;
  }
  return &voices[channel];
}

SdlAudioDevice::Voice* SdlAudioDevice::Live(AudioVoiceId id) {
  return const_cast<Voice*>(std::as_const(*this).Live(id));
}

void SdlAudioDevice::ApplyVolume(Voice& voice) {
  const int volume = MixVolume(voice.def);
  if (volume == voice.mixVolume) return;
  voice.mixVolume = volume;
  Mix_Volume(voice.channel, volume);
}

void SdlAudioDevice::SetVolume(AudioVoiceId id, float volume) {
  if (Voice* voice = Live(id)) {
    voice->def.volume = volume;
    ApplyVolume(*voice);
  }
}

void SdlAudioDevice::SetOutput(AudioVoiceId id, std::shared_ptr<const AudioMixerGroup> output) {
  if (Voice* voice = Live(id)) {
    voice->def.output = std::move(output);
    ApplyVolume(*voice);
  }
}

void SdlAudioDevice::Pause(AudioVoiceId id) {
  Voice* voice = Live(id);
  if (!voice || voice->paused) return;
  Mix_Pause(voice->channel);
  voice->paused = true;
  voice->pausedAt = SDL_GetPerformanceCounter();
}

void SdlAudioDevice::Resume(AudioVoiceId id) {
  Voice* voice = Live(id);
  if (!voice || !voice->paused) return;
  Mix_Resume(voice->channel);
  voice->paused = false;
  voice->pausedFor += SDL_GetPerformanceCounter() - voice->pausedAt;
}

void SdlAudioDevice::Stop(AudioVoiceId id) {
  if (Voice* voice = Live(id)) {
    // Halted before the reset, which gives up the voice's hold on the clip and so lets Update free
    // the samples.
    Mix_HaltChannel(voice->channel);
    *voice = Voice{};
  }
}

AudioVoiceState SdlAudioDevice::State(AudioVoiceId id) const {
  const Voice* voice = Live(id);
  if (!voice) return AudioVoiceState::Stopped;
  return voice->paused ? AudioVoiceState::Paused : AudioVoiceState::Playing;
}

// Derived from the clock, not from the mixer. Started at 0 s, paused for 1 s earlier and now
// paused at 3 s, a voice at pitch 2 is (3 - 0 - 1) * 2 = 4 s into its clip; a looping 2.5 s clip
// reports 1.5 s, a single play 2.5 s.
double SdlAudioDevice::Position(AudioVoiceId id) const {
  const Voice* voice = Live(id);
  if (!voice) return 0.0;
  const std::uint64_t now = voice->paused ? voice->pausedAt : SDL_GetPerformanceCounter();
  const double played = Seconds(now - voice->started - voice->pausedFor) * voice->def.pitch;
  const double length = voice->def.clip->Length();
  return voice->def.loop ? std::fmod(played, length) : std::min(played, length);
}

// Needs calling regularly: it passes on changes in group volume and clears ended voices. Clearing
// comes first, as a voice's own reference to its clip keeps the converted samples from being
// erased below.
void SdlAudioDevice::Update(double) {
  for (Voice& voice : voices) {
    if (voice.id == 0) continue;
    if (Live(voice.id) == nullptr) {
      voice = Voice{};
      continue;
    }
    ApplyVolume(voice);
  }
  // A converted clip that nothing else holds can never be asked for again.
  std::erase_if(converted, [](const auto& entry) { return entry.second.clip.use_count() == 1; });
}

}  // namespace engine
