// MipChain: the smaller levels of an RGBA8 image, each half the size of the one before
// (rounded down, at least 1) and box-filtered from it, down to 1 × 1. Built on the CPU so
// that a device need not run a draw of its own for every uploaded texture (a software
// renderer compiles one for it on the first upload).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <glm/common.hpp>
#include <glm/vec2.hpp>

namespace engine {

struct MipLevel {
  glm::ivec2 size{0};
  std::vector<std::uint8_t> pixels;  // size.x × size.y × 4 bytes, in the source's row order
};

class MipChain {
 public:
  // Replaces the levels with those below `pixels` (width × height × 4 bytes); none for an
  // image of 1 × 1 or an empty one. Storage is kept for the next build.
  void Build(std::span<const std::uint8_t> pixels, glm::ivec2 size);
  std::span<const MipLevel> Levels() const { return {levels.data(), count}; }

 private:
  std::vector<MipLevel> levels;
  std::size_t count = 0;
};

}  // namespace engine
