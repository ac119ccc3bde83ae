// ClipSynthesizer: renders the game's sounds at start-up so no audio files ship: a click,
// toggle blips, a coin chime and a music loop. Every clip fades in and out to silence;
// the music loop is rendered circularly, so playing it looped has no seam.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.hpp"

namespace engine {

class ClipSynthesizer {
 public:
  static constexpr int DEFAULT_SAMPLE_RATE = 44100;  // Hz
  static constexpr double MUSIC_TEMPO = 120.0;       // beats per minute
  static constexpr int MUSIC_BEATS = 8;              // loop length: four chords of two beats

  // Throws std::invalid_argument when sampleRate is below 8000 Hz.
  explicit ClipSynthesizer(int sampleRate = DEFAULT_SAMPLE_RATE);

  int SampleRate() const { return sampleRate; }

  // "Click": a short tick for buttons, mono, 0.05 s.
  std::shared_ptr<const AudioClip> Click() const;
  // "ToggleOn" (rising) or "ToggleOff" (falling): a blip for switches, mono, 0.12 s.
  std::shared_ptr<const AudioClip> ToggleBlip(bool enabled) const;
  // "CoinChime": two bell strikes a fifth apart for currency gains, mono, 0.6 s.
  std::shared_ptr<const AudioClip> CoinChime() const;
  // "MusicLoop": arpeggio, bass and pad over four chords, stereo, MUSIC_BEATS beats at
  // MUSIC_TEMPO (4 s).
  std::shared_ptr<const AudioClip> MusicLoop() const;

  // All of the above, in that order.
  std::vector<std::shared_ptr<const AudioClip>> GenerateAll() const;

 private:
  int sampleRate;
};

}  // namespace engine
