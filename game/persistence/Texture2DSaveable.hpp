// Texture2DSaveable: a texture saved as a JPEG file of its own (a direct-writable value).
#pragma once

#include <memory>

#include "engine/render/Texture2D.hpp"
#include "engine/ui/UiSprite.hpp"
#include "game/persistence/IDirectWritable.hpp"

namespace OrvelGames::Systems {

class Texture2DSaveable : public IDirectWritable {
 public:
  Texture2DSaveable() = default;
  explicit Texture2DSaveable(std::shared_ptr<engine::Texture2D> texture)
      : texture(std::move(texture)) {}

  const std::shared_ptr<engine::Texture2D>& GetTexture2D() const { return texture; }
  // A sprite over the whole texture, its size the texture's (an Image centres it); an empty
  // sprite without a texture.
  engine::UiSprite GetSprite() const { return engine::UiSprite::FromTexture(texture); }

  // JPEG at the encoder's default quality; no bytes without a texture.
  std::vector<std::uint8_t> GetByteArray() const override;
  // A new texture with the decoded image's size. Bytes that are not an image are reported
  // and leave a 1 x 1 texture.
  void SetWritable(std::span<const std::uint8_t> byteArray) override;

 private:
  std::shared_ptr<engine::Texture2D> texture;
};

}  // namespace OrvelGames::Systems
