// Bones along a spline and meshes skinned to them: bones on the curve at their rest
// distances, vertices following one bone exactly or lying between two, a chain's shell
// following its bones, and skinning that allocates nothing once warm.
#include "tests/support/World.hpp"

#include "engine/core/AllocationHooks.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/deform/BoneChain.hpp"
#include "engine/deform/MeshSkin.hpp"
#include "engine/deform/MeshSlicer.hpp"
#include "engine/render/MeshRenderer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace {

using engine::Mesh;
using glm::vec3;

constexpr float kPi = std::numbers::pi_v<float>;

// Points of a spline three units long along +z, and the same control polygon bent round a
// quarter circle (same spacing) turning towards +x.
std::vector<vec3> Straight() { return {{0, 0, 0}, {0, 0, 0.75f}, {0, 0, 1.5f}, {0, 0, 2.25f}, {0, 0, 3}}; }
std::vector<vec3> Bent() {
  std::vector<vec3> points;
  const float radius = 3.0f / (kPi / 2);
  for (int i = 0; i <= 4; ++i) {
    const float a = kPi / 2 * static_cast<float>(i) / 4.0f;
    points.push_back({radius - radius * std::cos(a), 0.0f, radius * std::sin(a)});
  }
  return points;
}

// A chain of seven bones half a unit apart, and a shell three units long skinned to it.
struct Chain {
  engine::testing::World world;
  engine::Spline* spline = nullptr;
  engine::BoneChain* chain = nullptr;
  engine::MeshRenderer* renderer = nullptr;
  std::shared_ptr<const Mesh> rest;

  Chain() {
    engine::GameObject* holder = engine::GameObject::Create("Spline");
    holder->transform().SetPosition({2, 0, -1});
    spline = holder->AddComponent<engine::Spline>();
    spline->SetPoints(Straight(), engine::SplineSpace::Local);
    chain = holder->AddComponent<engine::BoneChain>();
    chain->spline = spline;
    chain->CreateBones(0.5f);
    engine::GameObject* body = engine::GameObject::Create("Body", &holder->transform());
    renderer = body->AddComponent<engine::MeshRenderer>();
    Mesh box = engine::SliceAlongZ(Mesh::Box({0.6f, 0.4f, 3.0f}), 0.125f);
    for (engine::Vertex& v : box.vertices) v.position.z += 1.5f;
    rest = std::make_shared<Mesh>(std::move(box));
    renderer->SetMesh(rest);
    chain->renderers.emplace_back(renderer);
    chain->Bind();
  }
  void Set(const std::vector<vec3>& local) {
    std::vector<vec3> world;
    for (const vec3& p : local) world.push_back(spline->transform().TransformPoint(p));
    spline->WriteBack(world);
    this->world.Step();
  }
  const Mesh& skinned() const { return *renderer->mesh(); }
};

TEST(BoneChainTest, BonesSitOnTheCurveAtTheirRestDistances) {
  Chain c;
  ASSERT_EQ(c.chain->bones.size(), 7u);
  for (std::size_t b = 0; b < 7; ++b) EXPECT_NEAR(c.chain->restDistance(b), 0.5f * static_cast<float>(b), 1e-4f);
  c.Set(Bent());
  EXPECT_TRUE(c.chain->isBent());
  const double restLength = 3.0;
  const double length = c.spline->CalculateLength();
  for (std::size_t b = 0; b < 7; ++b) {
    const engine::Transform& bone = *c.chain->bones[b];
    const double percent = c.chain->bonePercent(b);
    const engine::SplineSample sample = c.spline->Evaluate(percent);
    EXPECT_NEAR(glm::distance(bone.position(), sample.position), 0.0f, 1e-4f) << b;
    EXPECT_NEAR(glm::dot(bone.forward(), sample.rotation * vec3(0, 0, 1)), 1.0f, 1e-4f) << b;
    EXPECT_NEAR(glm::dot(bone.up(), vec3(0, 1, 0)), 1.0f, 1e-4f) << "bones stay level";
    // The bend keeps the spacing of the points: each bone is as far along the curve as at rest.
    EXPECT_NEAR(c.spline->CalculateLength(0.0, percent) * restLength / length, c.chain->restDistance(b), 0.02) << b;
  }
}

TEST(BoneChainTest, AChainMovedAsOnePieceCarriesItsShellUnbent) {
  Chain c;
  const glm::mat4 move = glm::rotate(glm::translate(glm::mat4(1.0f), vec3(1, 0, 2)), kPi / 3, vec3(0, 1, 0));
  std::vector<vec3> points;
  for (const vec3& p : Straight()) points.push_back(vec3(move * glm::vec4(p, 1.0f)));
  c.Set(points);
  EXPECT_FALSE(c.chain->isBent());
  for (const engine::Vertex& v : c.skinned().vertices) {
    const vec3 restPlace = vec3(glm::inverse(move) * glm::vec4(v.position, 1.0f));
    // Every skinned vertex is a rest vertex carried by the move.
    bool found = false;
    for (const engine::Vertex& r : c.rest->vertices) found = found || glm::distance(r.position, restPlace) < 1e-4f;
    ASSERT_TRUE(found);
  }
}

TEST(BoneChainTest, TheShellFollowsItsBonesAndLiesBetweenThemInBetween) {
  Chain c;
  c.Set(Bent());
  const glm::mat4 toLocal = c.spline->transform().worldToLocalMatrix();
  // Rest places of two neighbouring bones (z = 1 and z = 1.5) and of a vertex ring between them.
  const auto carried = [&](std::size_t b, const vec3& restPoint) {
    const engine::Transform& bone = *c.chain->bones[b];
    const glm::mat4 local = toLocal * bone.localToWorldMatrix();
    return vec3(local * glm::vec4(restPoint - vec3(0, 0, 0.5f * static_cast<float>(b)), 1.0f));
  };
  int atBone = 0, between = 0;
  const Mesh& skinned = c.skinned();
  for (const engine::Vertex& r : c.rest->vertices) {
    // The skinned copy keeps the rest vertices, reordered: find this one by its rest normal and uv.
    const auto place = [&](float z) { return std::abs(r.position.z - z) < 1e-5f; };
    if (!place(1.0f) && !place(1.25f)) continue;
    vec3 expected = place(1.0f) ? carried(2, r.position) : 0.5f * (carried(2, r.position) + carried(3, r.position));
    bool found = false;
    for (const engine::Vertex& v : skinned.vertices) found = found || glm::distance(v.position, expected) < 1e-4f;
    EXPECT_TRUE(found) << r.position.x << " " << r.position.y << " " << r.position.z;
    ++(place(1.0f) ? atBone : between);
  }
  EXPECT_GT(atBone, 0);
  EXPECT_GT(between, 0);
  for (const engine::Vertex& v : skinned.vertices)
    EXPECT_TRUE(skinned.LocalBounds().Contains(v.position));
}

TEST(MeshSkinTest, AVertexOfOneBoneFollowsItAndAHalfAndHalfVertexLiesBetween) {
  Mesh rest;
  rest.vertices = {{{1, 0, 0}, {0, 1, 0}, {}}, {{0, 1, 2}, {1, 0, 0}, {}}, {{0, 0, 1}, {0, 0, 1}, {}}};
  rest.indices = {0, 1, 2};
  const std::vector<engine::BoneWeights> weights{{0, 0, 1.0f}, {1, 1, 1.0f}, {0, 1, 0.5f}};
  Mesh out;
  engine::MeshSkin skin;
  skin.Bind(rest, weights, out);
  const std::vector<glm::mat4> bones{glm::translate(glm::mat4(1.0f), vec3(1, 0, 0)),
                                     glm::rotate(glm::translate(glm::mat4(1.0f), vec3(0, 2, 0)), kPi / 2, vec3(0, 1, 0))};
  skin.Apply(bones, out);
  ASSERT_EQ(out.vertices.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    // Out is reordered by group; match each rest vertex by where its weights carry it.
    const engine::Vertex& r = rest.vertices[i];
    const vec3 p0 = vec3(bones[weights[i].bone0] * glm::vec4(r.position, 1.0f));
    const vec3 p1 = vec3(bones[weights[i].bone1] * glm::vec4(r.position, 1.0f));
    const vec3 expected = weights[i].weight0 * p0 + (1.0f - weights[i].weight0) * p1;
    bool found = false;
    for (const engine::Vertex& v : out.vertices) found = found || glm::distance(v.position, expected) < 1e-5f;
    EXPECT_TRUE(found) << i;
    EXPECT_TRUE(out.LocalBounds().Contains(expected)) << i;
  }
  // The triangle still joins the same three vertices.
  for (std::uint32_t index : out.indices) EXPECT_LT(index, 3u);
  EXPECT_NE(out.indices[0], out.indices[1]);
  EXPECT_NE(out.indices[1], out.indices[2]);
}

TEST(BoneChainTest, SkinningAllocatesNothingOnceWarm) {
  if (!engine::Allocations::counting()) GTEST_SKIP() << "the allocator is a sanitizer's: nothing is counted";
  Chain c;
  c.Set(Bent());
  const std::vector<vec3> shapes[2] = {Straight(), Bent()};
  long long allocations = 0;
  for (int frame = 0; frame < 20; ++frame) {
    c.spline->SetPoints(shapes[frame % 2], engine::SplineSpace::Local);
    c.spline->Rebuild(true);
    const long long before = engine::Allocations::count();
    c.chain->LateUpdate();
    allocations += engine::Allocations::count() - before;
  }
  EXPECT_EQ(allocations, 0);
  EXPECT_GT(c.chain->skinnedVertexCount(), 0u);
}

}  // namespace
