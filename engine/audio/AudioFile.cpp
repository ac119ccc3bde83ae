// Sound files: a RIFF/WAVE reader and Ogg Vorbis through stb_vorbis.
#include "engine/audio/AudioFile.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace engine {
namespace {

// Decode picks a reader by the first four bytes. The WAVE path walks the chunks, keeps the format
// and the data, then converts the samples; the Vorbis path hands the whole buffer to stb_vorbis.
// Both finish through Make, so an unplayable channel count or rate surfaces as AudioFileError and
// not as the invalid_argument of AudioClip. 16-bit PCM and Vorbis become int16 clips, other WAVE
// widths become float.
bool StartsWith(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view tag) {
  return bytes.size() >= at + tag.size() && std::memcmp(bytes.data() + at, tag.data(), tag.size()) == 0;
}

// Built from single bytes, so neither the host's byte order nor the pointer's alignment matters:
// 0x34 0x12 gives 0x1234.
std::uint32_t U16(const std::uint8_t* p) { return static_cast<std::uint32_t>(p[0] | p[1] << 8); }
std::uint32_t U32(const std::uint8_t* p) { return U16(p) | U16(p + 2) << 16; }

// The callback runs after the checks, which DecodeWave needs: it divides by a frame width that
// would be 0 with no channels.
std::shared_ptr<const AudioClip> Make(int channels, int frequency, auto make) {
  if (channels != 1 && channels != 2)
    throw AudioFileError("it has " + std::to_string(channels) + " channels; only mono and stereo play");
  if (frequency <= 0) throw AudioFileError("its sample rate is not positive");
  return make();
}

struct WaveFormat {
  std::uint32_t tag = 0;  // 1 integer PCM, 3 float
  int channels = 0;
  int frequency = 0;
  int bits = 0;
};

constexpr std::uint32_t PCM = 1;
constexpr std::uint32_t IEEE_FLOAT = 3;
constexpr std::uint32_t EXTENSIBLE = 0xFFFE;

std::shared_ptr<const AudioClip> DecodeWave(std::span<const std::uint8_t> bytes, std::string name) {
  if (!StartsWith(bytes, 8, "WAVE")) throw AudioFileError("a RIFF file that is not WAVE");
  std::optional<WaveFormat> format;
  std::optional<std::span<const std::uint8_t>> data;
  // Chunks follow the 12-byte RIFF header, each with a 4-byte tag and a 4-byte size. Requiring 8
  // bytes here also keeps the subtraction below from wrapping.
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const std::uint32_t size = U32(bytes.data() + at + 4);
    const std::size_t body = at + 8;
    // Compares with the bytes that remain, so a huge size cannot overflow a sum.
    const bool whole = size <= bytes.size() - body;
    if (StartsWith(bytes, at, "fmt ")) {
      if (!whole || size < 16) throw AudioFileError("its fmt chunk is cut short");
      const std::uint8_t* f = bytes.data() + body;
      // A sample rate too large for int turns negative in the cast and is refused later by Make.
      format = WaveFormat{U16(f), static_cast<int>(U16(f + 2)), static_cast<int>(U32(f + 4)), static_cast<int>(U16(f + 14))};
      // The extensible form keeps the real format tag in the first two bytes of its subformat
      // field, at offset 24, hence the 26 bytes required.
      if (format->tag == EXTENSIBLE && size >= 26) format->tag = U16(f + 24);
    } else if (StartsWith(bytes, at, "data")) {
      if (!whole) throw AudioFileError("its data chunk is cut short");
      data = bytes.subspan(body, size);
    }
    // A truncated chunk of another kind just ends the walk; a format and data found before it are
    // still used.
    if (!whole) break;
    // Chunk bodies are padded to an even length: a 5-byte body at 44 puts the next header at 50.
    at = body + size + (size & 1u);
  }
  if (!format) throw AudioFileError("a WAVE file without a fmt chunk");
  if (!data) throw AudioFileError("a WAVE file without a data chunk");
  const WaveFormat f = *format;
  const bool integer = f.tag == PCM && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
  const bool real = f.tag == IEEE_FLOAT && f.bits == 32;
  if (!integer && !real)
    throw AudioFileError("WAVE format " + std::to_string(f.tag) + " with " + std::to_string(f.bits) +
                         "-bit samples is not supported (PCM of 8 to 32 bits or 32-bit float)");
  return Make(f.channels, f.frequency, [&] {
    const std::size_t width = static_cast<std::size_t>(f.bits / 8);
    const std::size_t frame = width * static_cast<std::size_t>(f.channels);
    // Trailing bytes that fill no frame are dropped, as AudioClip would refuse them. With 24-bit
    // stereo a frame is 6 bytes, so 100 bytes give 16 frames, or 32 samples, and 4 bytes are left
    // out.
    const std::size_t count = data->size() / frame * static_cast<std::size_t>(f.channels);  // whole frames
    const std::uint8_t* p = data->data();
    if (integer && f.bits == 16) {
      std::vector<std::int16_t> samples(count);
      for (std::size_t i = 0; i < count; ++i) samples[i] = static_cast<std::int16_t>(U16(p + i * 2));
      return AudioClip::FromInt16(std::move(name), f.channels, f.frequency, std::move(samples));
    }
    std::vector<float> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint8_t* s = p + i * width;
      if (real) {
        const std::uint32_t word = U32(s);
        std::memcpy(&samples[i], &word, sizeof(float));
      } else if (f.bits == 8) {
        // 8-bit WAVE samples are unsigned with silence at 128, so 0 becomes -1 and 255 about 0.99.
        samples[i] = (static_cast<float>(s[0]) - 128.0f) / 128.0f;
      } else {
        // Little-endian signed integers of 24 or 32 bits, scaled from the top of an int32.
        const std::uint32_t word = f.bits == 24 ? (U16(s) | static_cast<std::uint32_t>(s[2]) << 16) << 8 : U32(s);
        // The shift by 8 moves a 24-bit sample's sign bit to the top: 0x800000 becomes 0x80000000,
        // which converts to -1.
        samples[i] = static_cast<float>(static_cast<std::int32_t>(word)) / 2147483648.0f;
      }
    }
    return AudioClip::FromFloat(std::move(name), f.channels, f.frequency, std::move(samples));
  });
}

std::shared_ptr<const AudioClip> DecodeVorbis(std::span<const std::uint8_t> bytes, std::string name) {
  if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) throw AudioFileError("the file is too large");
  int channels = 0;
  int frequency = 0;
  short* output = nullptr;
  const int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &frequency, &output);
  if (frames < 0 || output == nullptr) {
    std::free(output);
    throw AudioFileError("its Ogg Vorbis stream cannot be decoded");
  }
  std::vector<std::int16_t> samples(output, output + static_cast<std::size_t>(frames) * static_cast<std::size_t>(std::max(channels, 0)));
  // The samples are copied by now, and the buffer that stb_vorbis allocated has to go before Make,
  // which may throw.
  std::free(output);
  return Make(channels, frequency,
              [&] { return AudioClip::FromInt16(std::move(name), channels, frequency, std::move(samples)); });
}

}  // namespace

std::shared_ptr<const AudioClip> AudioFile::Decode(std::span<const std::uint8_t> bytes, std::string name) {
  if (StartsWith(bytes, 0, "RIFF")) return DecodeWave(bytes, std::move(name));
  if (StartsWith(bytes, 0, "OggS")) return DecodeVorbis(bytes, std::move(name));
  throw AudioFileError("neither a WAVE nor an Ogg Vorbis file");
}

}  // namespace engine
