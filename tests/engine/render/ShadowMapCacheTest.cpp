// Which casters a frame's shadow map draws anew: none at rest, only the moving ones over the
// static map, and all of them when the light, the map or most casters change; and the light's
// fit, which holds while casters move inside it.
#include "engine/render/ShadowFit.hpp"
#include "engine/render/ShadowMapCache.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include <glm/ext/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace engine {
namespace {

// The mesh number and a place along x are all that tells two casters apart in these tests.
struct Caster {
  std::uint32_t mesh;
  float x;
};

// One step of a sequence: what is expected depends on the frames before it, so the rows cannot be
// reordered or dropped on their own.
struct Frame {
  std::string what;
  std::vector<Caster> casters;
  ShadowPlan plan;
  // How many casters are drawn into the static map in this frame; 0 when that map is left as it is
  // or not used.
  std::size_t still;
  std::vector<float> moving;  // x of each caster drawn over the static map (all of them for DrawAll)
  // Applies to mesh 1 only; the other mesh stays at revision 1.
  std::uint32_t revision = 1;
  std::uint32_t light = 7;
  bool staticMap = true;
};

// The extra caster is put first although its mesh number is the higher one, so the casters are not
// already sorted by mesh when they are added.
std::vector<Caster> Row(std::vector<float> xs) {
  std::vector<Caster> casters{{2, 100.0f}};  // one caster of another mesh, always at rest
  for (float x : xs) casters.push_back({1, x});
  return casters;
}

TEST(ShadowMapCacheTest, DrawsOnlyWhatChangedSinceTheMapsWereDrawn) {
  // A caster is still when the last frame had it at the same place. At 1.5 the static map is drawn
  // with the other five; at 1.7 it is still right, so one caster goes over it. When 3 moves to
  // 3.5, the one resting at 1.9 has to join the map, so it is drawn again. Of two equal casters at
  // 3.5 only one is new, so just one counts as moving.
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
      {"the light turns, nothing moves", Row({0.5f, 2.1f, 2.5f, 3.7f, 3.7f}), ShadowPlan::DrawAll, 0, {0.5f, 2.1f, 2.5f, 3.7f, 3.7f, 100}, 1, 8},
      {"one moves in the new light", Row({0.5f, 2.1f, 2.5f, 3.7f, 4}), ShadowPlan::RedrawStatic, 5, {4}, 1, 8},
      {"the light turns while one moves", Row({0.5f, 2.1f, 2.5f, 3.9f, 4}), ShadowPlan::RedrawStatic, 5, {3.9f}, 1, 9},
      {"a mesh is uploaded anew", Row({0.5f, 2.1f, 2.5f, 3.9f, 4}), ShadowPlan::DrawAll, 0, {0.5f, 2.1f, 2.5f, 3.9f, 4, 100}, 2, 9},
      {"no static map to draw into", Row({0.5f, 2.1f, 2.5f, 3.9f, 4.2f}), ShadowPlan::DrawAll, 0, {0.5f, 2.1f, 2.5f, 3.9f, 4.2f, 100}, 2, 9, false},
  };
  // One cache for all frames, since each plan follows from what the cache remembers of the earlier
  // ones.
  ShadowMapCache cache;
  for (const Frame& frame : frames) {
    SCOPED_TRACE(frame.what);
    cache.Begin();
    std::uint32_t instance = 0;
    for (const Caster& c : frame.casters)
      cache.Add({.mesh = c.mesh, .revision = c.mesh == 1 ? frame.revision : 1,
                 .world = glm::translate(glm::mat4(1.0f), {c.x, 0, 0}), .instance = instance++});
    // Only the last number changes between the frames; a new value there is how a turned light
    // reaches the cache.
    const std::uint32_t setup[] = {1024, 3, frame.light};
    EXPECT_EQ(cache.Plan(setup, frame.staticMap), frame.plan);
    // Nothing is drawn for Keep, so the two lists of casters are not looked at.
    if (frame.plan == ShadowPlan::Keep) continue;
    EXPECT_EQ(cache.Still().size(), frame.still);
    std::vector<float> moving;
    for (const ShadowCaster& c : cache.Moving()) {
      moving.push_back(c.world[3].x);
      // The instance is the caster's index in this frame's list. An index remembered from an
      // earlier frame would point to another caster once the order changes.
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

TEST(ShadowMapCacheTest, TheFitHoldsWhileCastersMoveInsideItAndIsTightAtRest) {
  const glm::vec3 light(-0.3f, -1.0f, 0.5f);
  // The box reaches from -side to side in x and from 0 to top in y, so a test can raise or narrow
  // the casters one at a time.
  const auto box = [](float top, float side = 5.0f) {
    return Bounds::FromMinMax({-side, 0.0f, -12.0f}, {side, top, 6.0f});
  };
  const auto tight = [&](const Bounds& casters) { return FitDirectionalShadow(light, casters); };
  SteadyShadowFit fit;
  // The last argument says whether the casters are at rest.
  fit.Update(light, box(0.9f), false);
  EXPECT_EQ(fit.Matrix(), tight(box(0.9f))) << "the first fit is tight, moving or not";

  // The top rises from 0.9 to 1.0, just out of the tight fit. The margin of at least 0.5 takes it
  // to 1.5 or more, which leaves room for the 1.2 and 1.4 that follow.
  fit.Update(light, box(1.0f), false);
  const glm::mat4 wider = fit.Matrix();
  EXPECT_NE(wider, tight(box(1.0f)));
  EXPECT_GE(fit.Fitted().max().y, 1.0f + 0.5f) << "a caster rising out of the fit widens it by a margin";
  EXPECT_LE(fit.Fitted().min().x, -5.5f);

  // The matrix must stay exactly equal, also when the casters shrink back to 0.9.
  for (const float top : {1.2f, 1.4f, 0.9f}) {
    fit.Update(light, box(top), false);
    EXPECT_EQ(fit.Matrix(), wider) << "moving inside the fit, up to " << top;
  }
  fit.Update(light, box(0.9f), true);
  EXPECT_EQ(fit.Matrix(), tight(box(0.9f))) << "at rest the fit is tight again";
  fit.Update(light, box(0.9f), false);
  EXPECT_EQ(fit.Matrix(), tight(box(0.9f))) << "and kept while it is exactly right";

  // Widens the fit again first, so that the narrow box after it, 2 to each side instead of 5, lies
  // far inside and brings on a new fit with a smaller margin.
  fit.Update(light, box(1.0f), false);
  fit.Update(light, box(1.0f, 2.0f), false);
  EXPECT_GE(fit.Fitted().max().x, 2.0f);
  EXPECT_LT(fit.Fitted().max().x, 3.0f) << "casters far inside the fit get a snug one";
  // A fit made for another light direction is of no use, so it is replaced by a tight one even
  // though the casters are not at rest.
  fit.Update({0.3f, -1.0f, 0.5f}, box(1.0f, 2.0f), false);
  EXPECT_EQ(fit.Matrix(), FitDirectionalShadow({0.3f, -1.0f, 0.5f}, box(1.0f, 2.0f))) << "a new light fits tightly";
}

}  // namespace
}  // namespace engine
