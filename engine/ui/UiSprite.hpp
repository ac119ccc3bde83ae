// UiSprite: the part of a backend texture that an Image shows.
#pragma once

#include "engine/ui/UiDrawList.hpp"

namespace engine {

struct UiSprite {
  TextureHandle texture = 0;
  Rect uv{0.0f, 0.0f, 1.0f, 1.0f};  // region of the texture, (0, 0) at its top left
  Vector2 size{0.0f};               // pixels; gives the aspect ratio for preserveAspect
  bool operator==(const UiSprite&) const = default;
};

}  // namespace engine
