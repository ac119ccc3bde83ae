// Handles of resources that a RenderDevice owns. None (0) names no resource.
#pragma once

#include <cstdint>

namespace engine {

enum class MeshId : std::uint32_t { None = 0 };
enum class TextureId : std::uint32_t { None = 0 };

}  // namespace engine
