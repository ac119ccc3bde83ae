// Bending meshes along splines: slicing without cracks, a body moved as one piece keeping
// its shared mesh, and a bent body whose vertices keep their place across the curve.
#include "tests/support/World.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/deform/MeshSlicer.hpp"
#include "engine/deform/SplineMeshDeformer.hpp"
#include "engine/render/MeshRenderer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <tuple>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace {

using engine::Mesh;
using glm::vec3;

// How many triangles use each edge, edges named by their end positions.
std::map<std::tuple<float, float, float, float, float, float>, int> EdgeUses(const Mesh& mesh) {
  std::map<std::tuple<float, float, float, float, float, float>, int> uses;
  for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
    for (int k = 0; k < 3; ++k) {
      vec3 a = mesh.vertices[mesh.indices[i + k]].position;
      vec3 b = mesh.vertices[mesh.indices[i + (k + 1) % 3]].position;
      if (std::tie(b.x, b.y, b.z) < std::tie(a.x, a.y, a.z)) std::swap(a, b);
      ++uses[{a.x, a.y, a.z, b.x, b.y, b.z}];
    }
  }
  return uses;
}

double Area(const Mesh& mesh) {
  double area = 0.0;
  for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
    const vec3& a = mesh.vertices[mesh.indices[i]].position;
    area += 0.5 * glm::length(glm::cross(mesh.vertices[mesh.indices[i + 1]].position - a,
                                         mesh.vertices[mesh.indices[i + 2]].position - a));
  }
  return area;
}

TEST(MeshSlicerTest, ACutClosedShapeStaysClosedWithTheSameSurface) {
  for (const Mesh& shape : {Mesh::Box({0.8f, 0.3f, 3.0f}), Mesh::RoundedBox({.size = {0.7f, 0.3f, 2.2f}, .radius = 0.1f}),
                            Mesh::Wedge({.size = {0.5f, 0.4f, 1.7f}, .frontHeight = 0.3f})}) {
    const Mesh sliced = engine::SliceAlongZ(shape, 0.2f);
    EXPECT_GT(sliced.TriangleCount(), shape.TriangleCount()) << shape.name;
    EXPECT_NEAR(Area(sliced), Area(shape), 1e-4 * Area(shape)) << shape.name;
    EXPECT_TRUE(sliced.Validate().empty()) << sliced.Validate();
    // Closed: every edge between exactly two triangles, so no crack opens at a cut.
    for (const auto& [edge, uses] : EdgeUses(sliced)) ASSERT_EQ(uses, 2) << shape.name;
    // No triangle reaches across a cut.
    for (std::size_t i = 0; i < sliced.indices.size(); i += 3) {
      float lo = 1e9f, hi = -1e9f;
      for (int k = 0; k < 3; ++k) {
        lo = std::min(lo, sliced.vertices[sliced.indices[i + k]].position.z);
        hi = std::max(hi, sliced.vertices[sliced.indices[i + k]].position.z);
      }
      EXPECT_LE(std::floor(hi / 0.2f - 1e-4f) - std::floor(lo / 0.2f + 1e-4f), 0.0f);
    }
  }
}

// A body 3 units long along +z on a spline of five points from z = 0 to z = 3.
struct BentBody {
  engine::testing::World world;
  engine::Spline* spline = nullptr;
  engine::MeshRenderer* renderer = nullptr;
  engine::SplineMeshDeformer* deformer = nullptr;
  std::shared_ptr<const Mesh> rest;

  BentBody() {
    engine::GameObject* holder = engine::GameObject::Create("Spline");
    spline = holder->AddComponent<engine::Spline>();
    const std::vector<vec3> points{{0, 0, 0}, {0, 0, 0.75f}, {0, 0, 1.5f}, {0, 0, 2.25f}, {0, 0, 3}};
    spline->SetPoints(points, engine::SplineSpace::Local);
    engine::GameObject* body = engine::GameObject::Create("Body", &holder->transform());
    renderer = body->AddComponent<engine::MeshRenderer>();
    Mesh box = engine::SliceAlongZ(Mesh::Box({0.6f, 0.4f, 3.0f}), 0.1f);
    for (engine::Vertex& v : box.vertices) v.position.z += 1.5f;
    rest = std::make_shared<Mesh>(std::move(box));
    renderer->SetMesh(rest);
    deformer = holder->AddComponent<engine::SplineMeshDeformer>();
    deformer->spline = spline;
    deformer->body = &body->transform();
    deformer->renderers.emplace_back(renderer);
    deformer->Bind();
  }
  void Set(const std::vector<vec3>& points) {
    spline->WriteBack(points);
    world.Step();
  }
};

TEST(SplineMeshDeformerTest, ABodyMovedAsOnePieceDrawsItsSharedMeshAtTheNewPose) {
  BentBody body;
  const glm::quat turn = glm::angleAxis(std::numbers::pi_v<float> / 2, vec3(0, 1, 0));
  std::vector<vec3> points;
  for (float z : {0.0f, 0.75f, 1.5f, 2.25f, 3.0f}) points.push_back(vec3(4, 0, 1) + turn * vec3(0, 0, z));
  body.Set(points);
  EXPECT_FALSE(body.deformer->isBent());
  EXPECT_EQ(body.renderer->mesh(), body.rest);
  const vec3 far = body.renderer->transform().TransformPoint({0, 0, 3});
  EXPECT_NEAR(glm::distance(far, points.back()), 0.0f, 1e-4f);
}

TEST(SplineMeshDeformerTest, PointsChangedAfterTheSplineObjectAloneMovedAreStillSeen) {
  BentBody body;
  body.world.Step();
  body.spline->transform().SetPosition({5, 0, 0});
  body.spline->ResampleTransform();  // a new curve version, the same local points
  body.world.Step(2);
  EXPECT_FALSE(body.deformer->isBent());
  EXPECT_EQ(body.renderer->mesh(), body.rest);
  const std::vector<vec3> bent{{0, 0, 0}, {0, 0, 0.75f}, {0.3f, 0, 1.5f}, {0.9f, 0, 2.1f}, {1.6f, 0, 2.6f}};
  body.spline->SetPoints(bent, engine::SplineSpace::Local);
  body.world.Step();
  EXPECT_TRUE(body.deformer->isBent());
  EXPECT_NE(body.renderer->mesh(), body.rest);
}

TEST(SplineMeshDeformerTest, ABentBodyKeepsEveryVertexAtItsPlaceAcrossTheCurve) {
  BentBody body;
  // A quarter circle of radius 2 from the origin, heading +z, turning towards +x.
  std::vector<vec3> points;
  for (int i = 0; i <= 8; ++i) {
    const float a = std::numbers::pi_v<float> / 2 * static_cast<float>(i) / 8.0f;
    points.push_back({2.0f - 2.0f * std::cos(a), 0.0f, 2.0f * std::sin(a)});
  }
  // Nine points on the straight rest, then the curve.
  std::vector<vec3> straight;
  for (int i = 0; i <= 8; ++i) straight.push_back({0.0f, 0.0f, 3.0f * static_cast<float>(i) / 8.0f});
  body.spline->SetPoints(straight, engine::SplineSpace::Local);
  body.deformer->Bind();
  body.Set(points);
  ASSERT_TRUE(body.deformer->isBent());
  const Mesh& bent = *body.renderer->mesh();
  ASSERT_NE(&bent, body.rest.get());
  ASSERT_EQ(bent.vertices.size(), body.rest->vertices.size());
  const engine::SplineCurve& curve = body.spline->curve();
  // On the top and bottom faces (whose normals a flat bend keeps) a bent vertex is the rest
  // vertex of that face with its uv.
  std::map<std::tuple<float, float, float>, vec3> restByFace;
  for (const engine::Vertex& v : body.rest->vertices)
    if (std::abs(v.normal.y) > 0.99f) restByFace[{v.normal.y, v.uv.x, v.uv.y}] = v.position;
  std::size_t checked = 0;
  for (const engine::Vertex& v : bent.vertices) {
    EXPECT_NEAR(glm::length(v.normal), 1.0f, 0.02f);
    EXPECT_TRUE(bent.LocalBounds().Contains(v.position));
    const vec3 world = body.renderer->transform().TransformPoint(v.position);
    const auto rest = restByFace.find({std::round(v.normal.y), v.uv.x, v.uv.y});
    if (std::abs(v.normal.y) < 0.99f || rest == restByFace.end()) continue;
    ++checked;
    // Its distance to the side of the curve and its height are what they were at rest.
    const vec3 nearest = curve.EvaluatePosition(curve.Project(world));
    EXPECT_NEAR(glm::distance(vec3(world.x, 0, world.z), vec3(nearest.x, 0, nearest.z)), std::abs(rest->second.x), 0.01f);
    EXPECT_NEAR(world.y, rest->second.y, 1e-3f);
  }
  EXPECT_EQ(checked, restByFace.size());
  // The body reaches round the corner.
  EXPECT_GT(bent.LocalBounds().max().x, 1.5f);
}

}  // namespace
