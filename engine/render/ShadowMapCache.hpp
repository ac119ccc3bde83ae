// ShadowMapCache: decides how little of a directional light's shadow map a frame has to
// draw. It remembers the casters the frame's map was last drawn from and those a second,
// static map holds: the casters that had not moved when it was drawn. The depth test keeps
// the nearest caster whatever the order they are drawn in, so a copy of the static map with
// the other casters drawn over it is the same map as every caster drawn at once.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <glm/mat4x4.hpp>

namespace engine {

// One instance that casts: its mesh, the mesh's upload count and its world matrix say what it
// draws; `instance` is only where the device finds it this frame.
struct ShadowCaster {
  std::uint32_t mesh = 0;
  std::uint32_t revision = 0;
  glm::mat4 world{1.0f};
  std::uint32_t instance = 0;
};

enum class ShadowPlan {
  Keep,          // the frame's map already holds exactly these casters
  Overlay,       // copy the static map into the frame's, then draw Moving() over it
  RedrawStatic,  // draw Still() into the static map, then as Overlay
  DrawAll,       // clear the frame's map and draw Moving(), which is every caster
};

class ShadowMapCache {
 public:
  // Starts a frame's list of casters.
  void Begin() {
    current.clear();
    sorted = true;
  }
  void Add(const ShadowCaster& caster) {
    current.push_back(caster);
    sorted = false;
  }
  // True when the casters are those of the frame before, in whatever order.
  bool Unchanged();

  // `setup` is what every caster's depth depends on (map size and texture, the light's
  // matrix): a change redraws the static map, or everything when nothing moved. Without
  // `staticMap` the plan is Keep or DrawAll. Still() and Moving() are grouped by mesh.
  ShadowPlan Plan(std::span<const std::uint32_t> setup, bool staticMap = true);
  std::span<const ShadowCaster> Still() const { return still; }
  std::span<const ShadowCaster> Moving() const { return moving; }

 private:
  void Sort();

  std::vector<ShadowCaster> current;
  bool sorted = true;
  std::vector<std::uint32_t> frameSetup, staticSetup;
  std::vector<ShadowCaster> frameCasters, staticCasters;  // sorted
  bool staticDrawn = false;
  std::vector<ShadowCaster> still, moving;
};

}  // namespace engine
