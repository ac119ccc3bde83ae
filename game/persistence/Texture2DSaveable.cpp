// JPEG bytes of a texture and back.
#include "game/persistence/Texture2DSaveable.hpp"

#include <string>

#include "engine/core/Log.hpp"

namespace OrvelGames::Systems {

// Encodes the held texture to JPEG bytes and replaces it with one decoded from bytes.
std::vector<std::uint8_t> Texture2DSaveable::GetByteArray() const {
  return texture ? texture->EncodeToJPG() : std::vector<std::uint8_t>{};
}

void Texture2DSaveable::SetWritable(std::span<const std::uint8_t> byteArray) {
  // Decoding goes into a new object, so other holders of the previous pointer keep their picture.
  texture = std::make_shared<engine::Texture2D>(1, 1);
  std::string error;
  if (!texture->LoadImage(byteArray, &error)) {
    engine::Log::Warning("Texture2DSaveable: the saved bytes are not an image ({})", error);
  }
}

}  // namespace OrvelGames::Systems
