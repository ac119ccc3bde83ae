// AudioClip: a named block of interleaved PCM samples (mono or stereo, float or int16)
// that sources play. Clips are immutable and shared: sources and backends hold them by
// shared pointer, and a source compares clips by identity.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace engine {

enum class AudioSampleFormat { Float32, Int16 };

class AudioClip {
 public:
  // Throw std::invalid_argument (naming the clip) when channels is not 1 or 2, the
  // frequency is not positive, or the sample count is not a whole number of frames.
  static std::shared_ptr<const AudioClip> FromFloat(std::string name, int channels, int frequency,
                                                    std::vector<float> interleaved);
  static std::shared_ptr<const AudioClip> FromInt16(std::string name, int channels, int frequency,
                                                    std::vector<std::int16_t> interleaved);

  const std::string& Name() const { return name; }
  int Channels() const { return channels; }
  int Frequency() const { return frequency; }  // frames per second
  std::size_t Samples() const { return frames; }  // frames, i.e. samples per channel
  double Length() const { return static_cast<double>(frames) / frequency; }  // seconds
  AudioSampleFormat Format() const;

  // The raw interleaved data; the span of the other format is empty.
  std::span<const float> FloatData() const;
  std::span<const std::int16_t> Int16Data() const;

  // One sample scaled to [-1, 1], whatever the stored format; std::out_of_range past the end.
  float Sample(std::size_t frame, int channel) const;

 private:
  using Storage = std::variant<std::vector<float>, std::vector<std::int16_t>>;
  AudioClip(std::string name, int channels, int frequency, Storage data);

  std::string name;
  int channels;
  int frequency;
  std::size_t frames;
  Storage data;
};

}  // namespace engine
