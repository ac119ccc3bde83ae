// WaveFile: RIFF/WAVE bytes made in a test, from a format and the sample bytes as they are to
// stand in the data chunk.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace engine::testing {

struct WaveFormat {
  std::uint16_t tag = 1;  // 1 integer PCM, 3 float
  std::uint16_t channels = 1;
  std::uint32_t frequency = 22050;
  std::uint16_t bits = 16;
};

inline std::vector<std::uint8_t> WaveFile(const WaveFormat& f, const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> out;
  const auto tag = [&](std::string_view text) { out.insert(out.end(), text.begin(), text.end()); };
  const auto put = [&](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  const std::uint32_t frame = f.channels * f.bits / 8u;
  tag("RIFF");
  put(static_cast<std::uint32_t>(4 + 8 + 16 + 8 + data.size()), 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(f.tag, 2);
  put(f.channels, 2);
  put(f.frequency, 4);
  put(f.frequency * frame, 4);
  put(frame, 2);
  put(f.bits, 2);
  tag("data");
  put(static_cast<std::uint32_t>(data.size()), 4);
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

// Little-endian 16-bit samples as data-chunk bytes.
inline std::vector<std::uint8_t> Int16Bytes(const std::vector<std::int16_t>& samples) {
  std::vector<std::uint8_t> bytes(samples.size() * 2);
  std::memcpy(bytes.data(), samples.data(), bytes.size());
  return bytes;
}

}  // namespace engine::testing
