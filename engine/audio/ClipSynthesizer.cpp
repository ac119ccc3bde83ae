// ClipSynthesizer: additive synthesis of short tones into float buffers.
#include "engine/audio/ClipSynthesizer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <random>
#include <span>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

constexpr double TWO_PI = 6.283185307179586;

// Interleaved float frames; Add wraps past the end when the buffer is circular.
struct Buffer {
  int channels;
  int rate;
  std::size_t frames;
  bool circular;
  std::vector<float> samples;

  Buffer(int channels_, int rate_, double seconds, bool circular_)
      : channels(channels_), rate(rate_),
        frames(static_cast<std::size_t>(std::llround(seconds * rate_))), circular(circular_),
        samples(frames * static_cast<std::size_t>(channels_), 0.0f) {}

  void Add(std::size_t frame, int channel, double value) {
    if (frame >= frames) {
      if (!circular) return;
      frame %= frames;
    }
    samples[frame * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel)] +=
        static_cast<float>(value);
  }

  void Normalize(float peak) {
    float loudest = 0.0f;
    for (float sample : samples) loudest = std::max(loudest, std::abs(sample));
    if (loudest <= 0.0f) return;
    for (float& sample : samples) sample *= peak / loudest;
  }

  std::shared_ptr<const AudioClip> ToClip(std::string name) {
    return AudioClip::FromFloat(std::move(name), channels, rate, std::move(samples));
  }
};

// One sine component of a tone: frequency ratio to the fundamental, amplitude, and the
// time constant of its exponential decay in seconds (0: no decay).
struct Partial {
  double ratio;
  double amplitude;
  double decay;
};

struct Tone {
  double start;       // seconds
  double duration;    // seconds, release included
  double frequency;   // Hz
  double amplitude;   // linear
  double pan = 0.0;   // -1 left .. 1 right; ignored in mono
  double attack = 0.005;   // seconds of linear rise
  double release = 0.03;   // seconds of linear fall to silence at the end
  std::span<const Partial> partials;
};

// Gain at time t of a linear attack / release frame around the tone.
double Frame(double t, double duration, double attack, double release) {
  double gain = 1.0;
  if (attack > 0.0 && t < attack) gain *= t / attack;
  if (release > 0.0 && t > duration - release) gain *= std::max(0.0, (duration - t) / release);
  return gain;
}

void Render(Buffer& buffer, const Tone& tone) {
  const auto first = static_cast<std::size_t>(std::llround(tone.start * buffer.rate));
  const auto count = static_cast<std::size_t>(std::llround(tone.duration * buffer.rate));
  // Equal-power pan.
  const double angle = (tone.pan + 1.0) * TWO_PI / 8.0;
  const std::array<double, 2> gains = buffer.channels == 1
                                          ? std::array<double, 2>{1.0, 0.0}
                                          : std::array<double, 2>{std::cos(angle), std::sin(angle)};
  // Each partial advances by rotating a unit phasor and scaling its decay once a frame,
  // which is much cheaper than a sine and an exponential per frame.
  std::vector<double> wave(count, 0.0);
  for (const Partial& partial : tone.partials) {
    const double step = TWO_PI * tone.frequency * partial.ratio / buffer.rate;
    const double cosStep = std::cos(step);
    const double sinStep = std::sin(step);
    const double fade = partial.decay > 0.0 ? std::exp(-1.0 / (partial.decay * buffer.rate)) : 1.0;
    double re = 1.0;
    double im = 0.0;
    double gain = partial.amplitude;
    for (double& sample : wave) {
      sample += gain * im;
      const double next = re * cosStep - im * sinStep;
      im = re * sinStep + im * cosStep;
      re = next;
      gain *= fade;
    }
  }
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / buffer.rate;
    const double value =
        wave[i] * tone.amplitude * Frame(t, tone.duration, tone.attack, tone.release);
    for (int channel = 0; channel < buffer.channels; ++channel) {
      buffer.Add(first + i, channel, value * gains[static_cast<std::size_t>(channel)]);
    }
  }
}

double MidiToHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

constexpr std::array<Partial, 4> BELL{{{1.0, 1.0, 0.25}, {2.0, 0.5, 0.15},
                                       {2.76, 0.3, 0.10}, {4.07, 0.15, 0.06}}};
constexpr std::array<Partial, 3> PLUCK{{{1.0, 1.0, 0.22}, {2.0, 0.35, 0.12}, {3.0, 0.1, 0.08}}};
constexpr std::array<Partial, 2> BASS{{{1.0, 1.0, 0.5}, {2.0, 0.2, 0.25}}};
// Two slightly detuned sustained sines: a soft chorus.
constexpr std::array<Partial, 2> PAD{{{0.9985, 1.0, 0.0}, {1.0015, 1.0, 0.0}}};

}  // namespace

ClipSynthesizer::ClipSynthesizer(int sampleRate_) : sampleRate(sampleRate_) {
  if (sampleRate < 8000) {
    throw std::invalid_argument("clip synthesizer: sample rate " + std::to_string(sampleRate) +
                                " Hz is below 8000 Hz");
  }
}

std::shared_ptr<const AudioClip> ClipSynthesizer::Click() const {
  constexpr double LENGTH = 0.05;  // seconds
  Buffer buffer(1, sampleRate, LENGTH, false);
  std::minstd_rand noise(7);
  std::uniform_real_distribution<double> uniform(-1.0, 1.0);
  for (std::size_t i = 0; i < buffer.frames; ++i) {
    const double t = static_cast<double>(i) / sampleRate;
    const double tone = 0.6 * std::sin(TWO_PI * 2200.0 * t) + 0.4 * uniform(noise);
    buffer.Add(i, 0, tone * std::exp(-t / 0.006) * Frame(t, LENGTH, 0.0005, 0.005));
  }
  buffer.Normalize(0.8f);
  return buffer.ToClip("Click");
}

std::shared_ptr<const AudioClip> ClipSynthesizer::ToggleBlip(bool enabled) const {
  constexpr double LENGTH = 0.12;  // seconds
  constexpr double LOW = 620.0;    // Hz
  constexpr double HIGH = 930.0;   // Hz
  const double from = enabled ? LOW : HIGH;
  const double to = enabled ? HIGH : LOW;
  Buffer buffer(1, sampleRate, LENGTH, false);
  double phase = 0.0;
  for (std::size_t i = 0; i < buffer.frames; ++i) {
    const double t = static_cast<double>(i) / sampleRate;
    // Exponential sweep: equal pitch steps per unit of time.
    phase += TWO_PI * from * std::pow(to / from, t / LENGTH) / sampleRate;
    const double tone = std::sin(phase) + 0.25 * std::sin(3.0 * phase);
    buffer.Add(i, 0, tone * std::exp(-t / 0.05) * Frame(t, LENGTH, 0.004, 0.02));
  }
  buffer.Normalize(0.7f);
  return buffer.ToClip(enabled ? "ToggleOn" : "ToggleOff");
}

std::shared_ptr<const AudioClip> ClipSynthesizer::CoinChime() const {
  constexpr double LENGTH = 0.6;  // seconds
  Buffer buffer(1, sampleRate, LENGTH, false);
  Render(buffer, Tone{.start = 0.0, .duration = LENGTH, .frequency = MidiToHz(84),
                      .amplitude = 0.8, .attack = 0.002, .partials = BELL});
  Render(buffer, Tone{.start = 0.09, .duration = LENGTH - 0.09, .frequency = MidiToHz(91),
                      .amplitude = 1.0, .attack = 0.002, .partials = BELL});
  buffer.Normalize(0.8f);
  return buffer.ToClip("CoinChime");
}

std::shared_ptr<const AudioClip> ClipSynthesizer::MusicLoop() const {
  constexpr double BEAT = 60.0 / MUSIC_TEMPO;  // seconds
  constexpr double CHORD = 2.0 * BEAT;         // seconds per chord
  // I - V - vi - IV: chord tones as MIDI notes, root first.
  constexpr std::array<std::array<int, 3>, 4> CHORDS{{{60, 64, 67}, {55, 59, 62},
                                                      {57, 60, 64}, {53, 57, 60}}};
  Buffer buffer(2, sampleRate, MUSIC_BEATS * BEAT, true);
  for (std::size_t c = 0; c < CHORDS.size(); ++c) {
    const auto& chord = CHORDS[c];
    const double start = static_cast<double>(c) * CHORD;
    // Eighth-note arpeggio up the chord to the octave, alternating sides.
    const std::array<int, 4> arpeggio{chord[0], chord[1], chord[2], chord[0] + 12};
    for (std::size_t n = 0; n < arpeggio.size(); ++n) {
      Render(buffer, Tone{.start = start + static_cast<double>(n) * BEAT / 2.0, .duration = 0.7,
                          .frequency = MidiToHz(arpeggio[n] + 12), .amplitude = 0.25,
                          .pan = n % 2 == 0 ? -0.3 : 0.3, .release = 0.05, .partials = PLUCK});
    }
    Render(buffer, Tone{.start = start, .duration = CHORD * 1.1,
                        .frequency = MidiToHz(chord[0] - 12), .amplitude = 0.35, .attack = 0.01,
                        .release = 0.1, .partials = BASS});
    // The pad overlaps the next chord by its release; the last one wraps to the start.
    for (int note : chord) {
      Render(buffer, Tone{.start = start, .duration = CHORD + 0.15, .frequency = MidiToHz(note),
                          .amplitude = 0.06, .attack = 0.15, .release = 0.3, .partials = PAD});
    }
  }
  buffer.Normalize(0.8f);
  return buffer.ToClip("MusicLoop");
}

std::vector<std::shared_ptr<const AudioClip>> ClipSynthesizer::GenerateAll() const {
  return {Click(), ToggleBlip(true), ToggleBlip(false), CoinChime(), MusicLoop()};
}

}  // namespace engine
