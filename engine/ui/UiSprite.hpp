// UiSprite: the part of a device texture that an Image shows.
#pragma once

#include "engine/math/Geometry.hpp"
#include "engine/render/RenderIds.hpp"
#include "engine/render/Texture2D.hpp"

#include <memory>

namespace engine {

struct UiSprite {
  TextureId texture = TextureId::None;
  Rect uv{0.0f, 0.0f, 1.0f, 1.0f};  // region of the texture, (0, 0) at its lower left
  Vector2 size{0.0f};               // pixels; gives the aspect ratio for preserveAspect
  bool operator==(const UiSprite&) const = default;

  // The whole texture, added to the RenderSystem's texture registry.
  static UiSprite FromTexture(std::shared_ptr<const Texture2D> texture);
};

}  // namespace engine
