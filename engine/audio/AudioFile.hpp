// AudioFile: decodes a sound file held in memory into an AudioClip — WAV (PCM of 8, 16, 24
// or 32 bits, or 32-bit float) and Ogg Vorbis, mono or stereo. What cannot be decoded throws
// an AudioFileError saying what is wrong with it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>

#include "engine/audio/AudioClip.hpp"

namespace engine {

class AudioFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class AudioFile {
 public:
  // The clip, named `name`; the format is told by the file's first bytes.
  static std::shared_ptr<const AudioClip> Decode(std::span<const std::uint8_t> bytes, std::string name);
};

}  // namespace engine
