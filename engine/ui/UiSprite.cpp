// UiSprite: sprites of registered textures.
#include "engine/ui/UiSprite.hpp"

#include "engine/render/RenderSystem.hpp"

namespace engine {

// Wraps a whole texture as a sprite, reading its size before the pointer is moved away; null gives
// a default sprite.
UiSprite UiSprite::FromTexture(std::shared_ptr<const Texture2D> texture) {
  if (!texture) return {};
  const Vector2 size{static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
  return {.texture = RenderSystem::Instance().textures().Add(std::move(texture)), .size = size};
}

}  // namespace engine
