// Which casters a frame's shadow map draws anew: none at rest, only the moving ones over the
// static map, and all of them when the light, the map or most casters change.
#include "engine/render/ShadowMapCache.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include <glm/ext/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace engine {
namespace {

struct Caster {
  std::uint32_t mesh;
  float x;
};

struct Frame {
  std::string what;
  std::vector<Caster> casters;
  ShadowPlan plan;
  std::size_t still;
  std::vector<float> moving;  // x of each caster drawn over the static map (all of them for DrawAll)
  std::uint32_t revision = 1;
  std::uint32_t light = 7;
  bool staticMap = true;
};

std::vector<Caster> Row(std::vector<float> xs) {
  std::vector<Caster> casters{{2, 100.0f}};  // one caster of another mesh, always at rest
  for (float x : xs) casters.push_back({1, x});
  return casters;
}

TEST(ShadowMapCacheTest, DrawsOnlyWhatChangedSinceTheMapsWereDrawn) {
  const std::vector<Frame> frames = {
      {"first frame", Row({0, 1, 2, 3, 4}), ShadowPlan::DrawAll, 0, {0, 1, 2, 3, 4, 100}},
      {"at rest, listed in another order", {{1, 4}, {1, 3}, {2, 100}, {1, 2}, {1, 1}, {1, 0}}, ShadowPlan::Keep, 0, {}},
      {"one starts moving", Row({0, 1.5f, 2, 3, 4}), ShadowPlan::RedrawStatic, 5, {1.5f}},
      {"it goes on", Row({0, 1.7f, 2, 3, 4}), ShadowPlan::Overlay, 0, {1.7f}},
      {"it stops", Row({0, 1.7f, 2, 3, 4}), ShadowPlan::Keep, 0, {}},
      {"it moves again", Row({0, 1.9f, 2, 3, 4}), ShadowPlan::Overlay, 0, {1.9f}},
      {"another moves", Row({0, 1.9f, 2, 3.5f, 4}), ShadowPlan::RedrawStatic, 5, {3.5f}},
      {"a third moves onto its spot", Row({0, 1.9f, 2, 3.5f, 3.5f}), ShadowPlan::RedrawStatic, 5, {3.5f}},
      {"most of them move", Row({0.5f, 2.1f, 2.5f, 3.7f, 3.7f}), ShadowPlan::DrawAll, 0, {0.5f, 2.1f, 2.5f, 3.7f, 3.7f, 100}},
      {"the light turns", Row({0.5f, 2.1f, 2.5f, 3.7f, 4}), ShadowPlan::DrawAll, 0, {0.5f, 2.1f, 2.5f, 3.7f, 4, 100}, 1, 8},
      {"one moves in a new light", Row({0.5f, 2.1f, 2.5f, 3.9f, 4}), ShadowPlan::RedrawStatic, 5, {3.9f}, 1, 8},
      {"a mesh is uploaded anew", Row({0.5f, 2.1f, 2.5f, 3.9f, 4}), ShadowPlan::DrawAll, 0, {0.5f, 2.1f, 2.5f, 3.9f, 4, 100}, 2, 8},
      {"no static map to draw into", Row({0.5f, 2.1f, 2.5f, 3.9f, 4.2f}), ShadowPlan::DrawAll, 0, {0.5f, 2.1f, 2.5f, 3.9f, 4.2f, 100}, 2, 8, false},
  };
  ShadowMapCache cache;
  for (const Frame& frame : frames) {
    SCOPED_TRACE(frame.what);
    cache.Begin();
    std::uint32_t instance = 0;
    for (const Caster& c : frame.casters)
      cache.Add({.mesh = c.mesh, .revision = c.mesh == 1 ? frame.revision : 1,
                 .world = glm::translate(glm::mat4(1.0f), {c.x, 0, 0}), .instance = instance++});
    const std::uint32_t setup[] = {1024, 3, frame.light};
    EXPECT_EQ(cache.Plan(setup, frame.staticMap), frame.plan);
    if (frame.plan == ShadowPlan::Keep) continue;
    EXPECT_EQ(cache.Still().size(), frame.still);
    std::vector<float> moving;
    for (const ShadowCaster& c : cache.Moving()) {
      moving.push_back(c.world[3].x);
      EXPECT_EQ(frame.casters[c.instance].x, c.world[3].x) << "found where it is listed this frame";
    }
    std::ranges::sort(moving);
    EXPECT_EQ(moving, frame.moving);
    const auto byMesh = [](std::span<const ShadowCaster> casters) {
      return std::ranges::is_sorted(casters, {}, &ShadowCaster::mesh);
    };
    EXPECT_TRUE(byMesh(cache.Still()) && byMesh(cache.Moving())) << "one draw per mesh";
  }
}

}  // namespace
}  // namespace engine
