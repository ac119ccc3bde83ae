// ShadowMapCache: which casters a frame's shadow map draws, from what the two maps hold.
#include "engine/render/ShadowMapCache.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <iterator>

namespace engine {
namespace {

// Casters are the same when mesh, upload and matrix are bit for bit the same: any other
// difference moves a texel of the map.
std::array<std::uint32_t, 18> Identity(const ShadowCaster& c) {
  std::array<std::uint32_t, 18> key{};
  key[0] = c.mesh;
  key[1] = c.revision;
  for (int column = 0; column < 4; ++column)
    for (int row = 0; row < 4; ++row) key[2 + column * 4 + row] = std::bit_cast<std::uint32_t>(c.world[column][row]);
  return key;
}

bool Less(const ShadowCaster& a, const ShadowCaster& b) { return Identity(a) < Identity(b); }
bool Same(const ShadowCaster& a, const ShadowCaster& b) { return Identity(a) == Identity(b); }

}  // namespace

void ShadowMapCache::Sort() {
  if (!sorted) std::sort(current.begin(), current.end(), Less);
  sorted = true;
}

bool ShadowMapCache::Unchanged() {
  Sort();
  return std::ranges::equal(current, frameCasters, Same);
}

ShadowPlan ShadowMapCache::Plan(std::span<const std::uint32_t> setup, bool staticMap) {
  const bool sameSetup = std::ranges::equal(setup, frameSetup);
  if (sameSetup && Unchanged()) return ShadowPlan::Keep;
  Sort();

  // Past half of the casters, drawing over a copy costs about what drawing them all does.
  const std::size_t most = current.size() / 2;
  ShadowPlan plan = ShadowPlan::DrawAll;
  still.clear();
  moving.clear();
  staticDrawn = staticDrawn && staticMap;
  if (staticDrawn && std::ranges::equal(setup, staticSetup) &&
      std::includes(current.begin(), current.end(), staticCasters.begin(), staticCasters.end(), Less)) {
    std::set_difference(current.begin(), current.end(), staticCasters.begin(), staticCasters.end(),
                        std::back_inserter(moving), Less);
    if (moving.size() <= most) plan = ShadowPlan::Overlay;
  }
  if (plan == ShadowPlan::DrawAll && staticMap) {
    // What did not change since the frame before becomes the static map, drawn in this
    // frame's setup. With nothing moving (only the setup changed) there is nothing to copy.
    moving.clear();
    std::set_intersection(current.begin(), current.end(), frameCasters.begin(), frameCasters.end(),
                          std::back_inserter(still), Less);
    std::set_difference(current.begin(), current.end(), frameCasters.begin(), frameCasters.end(),
                        std::back_inserter(moving), Less);
    if (!still.empty() && !moving.empty() && moving.size() <= most) {
      plan = ShadowPlan::RedrawStatic;
      staticCasters.assign(still.begin(), still.end());
      staticSetup.assign(setup.begin(), setup.end());
      staticDrawn = true;
    } else {
      still.clear();
    }
  }
  if (plan == ShadowPlan::DrawAll) moving.assign(current.begin(), current.end());
  frameSetup.assign(setup.begin(), setup.end());
  std::swap(frameCasters, current);
  current.clear();
  return plan;
}

}  // namespace engine
