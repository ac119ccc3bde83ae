// AudioClip: validation and sample access.
#include "engine/audio/AudioClip.hpp"

#include <stdexcept>

namespace engine {

namespace {

// Both factories go through the one private constructor, which refuses bad channel counts, rates
// and sample counts, so the accessors can rely on a valid clip without checking again. Samples
// stay in the format they arrived in, held in a variant, and readers branch on which vector it
// contains. Sample hides that difference by scaling int16 to float.
std::size_t SampleCount(const std::variant<std::vector<float>, std::vector<std::int16_t>>& data) {
  return std::visit([](const auto& samples) { return samples.size(); }, data);
}

}  // namespace

AudioClip::AudioClip(std::string name_, int channels_, int frequency_, Storage data_)
    : name(std::move(name_)), channels(channels_), frequency(frequency_), frames(0),
      data(std::move(data_)) {
  if (channels != 1 && channels != 2) {
    throw std::invalid_argument("audio clip '" + name + "': " + std::to_string(channels) +
                                " channels, expected 1 or 2");
  }
  if (frequency <= 0) {
    throw std::invalid_argument("audio clip '" + name + "': frequency " +
                                std::to_string(frequency) + " Hz is not positive");
  }
  const std::size_t count = SampleCount(data);
  // The channel check has to come first, since zero channels would make this a division by zero.
  // Seven samples in stereo leave a remainder of 1 and throw; no samples at all pass and give a
  // clip of 0 frames.
  if (count % static_cast<std::size_t>(channels) != 0) {
    throw std::invalid_argument("audio clip '" + name + "': " + std::to_string(count) +
                                " samples is not a whole number of " +
                                std::to_string(channels) + "-channel frames");
  }
  frames = count / static_cast<std::size_t>(channels);
}

std::shared_ptr<const AudioClip> AudioClip::FromFloat(std::string name, int channels,
                                                      int frequency,
                                                      std::vector<float> interleaved) {
  return std::shared_ptr<const AudioClip>(
      new AudioClip(std::move(name), channels, frequency, Storage(std::move(interleaved))));
}

std::shared_ptr<const AudioClip> AudioClip::FromInt16(std::string name, int channels,
                                                      int frequency,
                                                      std::vector<std::int16_t> interleaved) {
  return std::shared_ptr<const AudioClip>(
      new AudioClip(std::move(name), channels, frequency, Storage(std::move(interleaved))));
}

AudioSampleFormat AudioClip::Format() const {
  return std::holds_alternative<std::vector<float>>(data) ? AudioSampleFormat::Float32
                                                          : AudioSampleFormat::Int16;
}

std::span<const float> AudioClip::FloatData() const {
  if (const auto* samples = std::get_if<std::vector<float>>(&data)) return *samples;
  return {};
}

std::span<const std::int16_t> AudioClip::Int16Data() const {
  if (const auto* samples = std::get_if<std::vector<std::int16_t>>(&data)) return *samples;
  return {};
}

float AudioClip::Sample(std::size_t frame, int channel) const {
  // Frame 3, channel 1 of a stereo clip is index 3 * 2 + 1 = 7. The caller must keep channel below
  // the channel count, because at() checks just the combined index.
  const std::size_t index = frame * static_cast<std::size_t>(channels) +
                            static_cast<std::size_t>(channel);
  if (const auto* samples = std::get_if<std::vector<float>>(&data)) return samples->at(index);
  // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1; float samples are
  // returned as stored.
  return static_cast<float>(std::get<std::vector<std::int16_t>>(data).at(index)) / 32768.0f;
}

}  // namespace engine
