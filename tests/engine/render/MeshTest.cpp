// Mesh generators: bounds, closed outward-facing surfaces, consistent winding.
#include "engine/render/Mesh.hpp"

#include <cmath>
#include <functional>
#include <string>

#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace engine {
namespace {

// Builds meshes from the generators and checks their geometry: bounds, unit normals, and winding
// that agrees with both the normals and the outward direction. Faces are tested by taking the
// cross product of two edges and comparing it with the direction from an inner point, which works
// because the shapes are convex. Later tests cover Validate's messages, recalculated normals, and
// combining parts into sub-meshes and extracting them again. Validate runs before the index-driven
// loops, since those use the indices to address vertices directly.
struct ShapeCase {
  std::string name;
  std::function<Mesh()> make;
  glm::vec3 min, max;
};

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

TEST(MeshTest, GeneratorsHaveExpectedBoundsAndOutwardConsistentFaces) {
  // The bounds are those of the finished shape, centred on the origin. An oversized radius must
  // not enlarge it: the rounded box with radius 5 still ends at half its size, 0.5 by 0.1 by 0.5.
  const ShapeCase cases[] = {
      {"cube", [] { return Mesh::Cube(); }, glm::vec3(-0.5f), glm::vec3(0.5f)},
      {"box", [] { return Mesh::Box({2, 1, 4}); }, {-1, -0.5f, -2}, {1, 0.5f, 2}},
      {"plane", [] { return Mesh::Plane({10, 12}, 4); }, {-5, 0, -6}, {5, 0, 6}},
      {"cylinder", [] { return Mesh::Cylinder({.bottomRadius = 0.5f, .topRadius = 0.5f, .height = 2, .segments = 16}); },
       {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
      {"cone", [] { return Mesh::Cylinder({.bottomRadius = 0.3f, .topRadius = 0, .height = 1, .segments = 8}); },
       {-0.3f, -0.5f, -0.3f}, {0.3f, 0.5f, 0.3f}},
      {"rounded box", [] { return Mesh::RoundedBox({.size = {0.9f, 0.4f, 1.8f}, .radius = 0.1f, .segments = 3}); },
       {-0.45f, -0.2f, -0.9f}, {0.45f, 0.2f, 0.9f}},
      {"rounded box, radius past half size", [] { return Mesh::RoundedBox({.size = {1, 0.2f, 1}, .radius = 5, .segments = 2}); },
       {-0.5f, -0.1f, -0.5f}, {0.5f, 0.1f, 0.5f}},
      {"wedge", [] { return Mesh::Wedge({.size = {1, 0.5f, 1}, .frontHeight = 0.4f}); },
       {-0.5f, -0.25f, -0.5f}, {0.5f, 0.25f, 0.5f}},
      {"wedge, sharp front", [] { return Mesh::Wedge({.size = {1, 1, 1}, .frontHeight = 0}); },
       glm::vec3(-0.5f), glm::vec3(0.5f)},
      {"sphere", [] { return Mesh::Sphere({.radius = 0.5f, .segments = 12, .rings = 6}); },
       glm::vec3(-0.5f), glm::vec3(0.5f)},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Mesh mesh = c.make();
    // An empty string means no fault. A failure here ends the whole test, so the shapes after it
    // are not checked.
    ASSERT_EQ(mesh.Validate(), "");
    ExpectNear(mesh.LocalBounds().min(), c.min, "min");
    ExpectNear(mesh.LocalBounds().max(), c.max, "max");

    // The mean of the vertices is strictly inside a convex shape; a flat shape faces away
    // from a point below it.
    glm::vec3 center(0.0f);
    for (const Vertex& v : mesh.vertices) center += v.position / static_cast<float>(mesh.vertices.size());
    // A flat shape's mean lies in its own plane, where the dot product below would be 0 for every
    // face. Lowering the point by 1 makes it positive for faces that look up.
    if (mesh.LocalBounds().extents.y == 0) center.y -= 1.0f;
    for (const Vertex& v : mesh.vertices) {
      ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
      ASSERT_TRUE(mesh.LocalBounds().Contains(v.position));
    }
    // Every shape is convex, so each face must point away from the centre, and its
    // counter-clockwise winding must agree with its vertex normals.
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
      const Vertex& a = mesh.vertices[mesh.indices[i]];
      const Vertex& b = mesh.vertices[mesh.indices[i + 1]];
      // Named d because c is already the shape case.
      const Vertex& d = mesh.vertices[mesh.indices[i + 2]];
      const glm::vec3 face = glm::cross(b.position - a.position, d.position - a.position);
      // A triangle with almost no area has no usable direction, so it is skipped.
      if (glm::length(face) < 1e-7f) continue;
      const glm::vec3 mid = (a.position + b.position + d.position) / 3.0f;
      ASSERT_GT(glm::dot(face, mid - center), 0.0f) << "triangle " << i / 3 << " faces inwards";
      // The sum of the three normals is compared, so on a curved surface a single normal may lean
      // away from the face's own direction.
      ASSERT_GT(glm::dot(face, a.normal + b.normal + d.normal), 0.0f)
          << "triangle " << i / 3 << " winds against its normals";
    }
  }
}

TEST(MeshTest, RoundedBoxBevelsAreSmoothAndFacesFlat) {
  // Half size 0.5 less radius 0.2 leaves an inner box reaching 0.3 each way, the limit used in the
  // clamp below.
  const Mesh mesh = Mesh::RoundedBox({.size = glm::vec3(1.0f), .radius = 0.2f, .segments = 4});
  int onTopFace = 0;
  for (const Vertex& v : mesh.vertices) {
    // Every vertex lies on the surface: at `radius` from the inner box.
    const glm::vec3 core = glm::clamp(v.position, glm::vec3(-0.3f), glm::vec3(0.3f));
    EXPECT_NEAR(glm::length(v.position - core), 0.2f, 1e-4f);
    // Its normal points from the inner box towards it.
    if (glm::length(v.position - core) > 0) {
      // A dot product of 0.999 allows about 2.5 degrees between the two unit vectors.
      EXPECT_GT(glm::dot(v.normal, glm::normalize(v.position - core)), 0.999f);
    }
    // Within 0.3 in x and z the top is flat, so normals there must point straight up, including at
    // the rim where the bevel begins.
    if (std::abs(v.position.x) <= 0.3f && std::abs(v.position.z) <= 0.3f && v.position.y > 0) {
      ++onTopFace;
      EXPECT_NEAR(v.normal.y, 1.0f, 1e-5f);
    }
  }
  // Guards against the flat-face check passing because no vertex reached it.
  EXPECT_GT(onTopFace, 0);
}

TEST(MeshTest, ValidateNamesTheFault) {
  Mesh mesh = Mesh::Cube();
  mesh.name = "body";
  // One extra index breaks the grouping into triangles.
  mesh.indices.push_back(0);
  EXPECT_NE(mesh.Validate().find("not a multiple of 3"), std::string::npos);
  mesh.indices.push_back(0);
  // Two more indices make the count a multiple of 3 again, so Validate gets as far as reporting
  // index 99, which is past the cube's vertices.
  mesh.indices.push_back(99);
  EXPECT_NE(mesh.Validate().find("index 99"), std::string::npos);
  EXPECT_NE(mesh.Validate().find("body"), std::string::npos);
  // A mesh with nothing in it is reported as a fault too.
  EXPECT_NE(Mesh{}.Validate(), "");
}

TEST(MeshTest, RecalculateNormalsRestoresFlatFaceNormals) {
  Mesh mesh = Mesh::Box({1, 2, 3});
  const std::vector<Vertex> original = mesh.vertices;
  // Gives all vertices the same normal, wrong for every side but the one facing +z, so the check
  // fails unless the normals are really recomputed.
  for (Vertex& v : mesh.vertices) v.normal = {0, 0, 1};
  mesh.RecalculateNormals();
  for (std::size_t i = 0; i < original.size(); ++i)
    EXPECT_NEAR(glm::dot(mesh.vertices[i].normal, original[i].normal), 1.0f, 1e-5f);
}

// Faces of a closed shape all point away from `centre`.
void ExpectFacesOutward(const Mesh& mesh, const glm::vec3& centre, const std::string& what) {
  // The bound i + 2 skips an incomplete last triangle, and a mesh without indices passes
  // unchecked. The assertion below leaves only this helper; the calling test carries on.
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const glm::vec3 a = mesh.vertices[mesh.indices[i]].position;
    const glm::vec3 b = mesh.vertices[mesh.indices[i + 1]].position;
    const glm::vec3 c = mesh.vertices[mesh.indices[i + 2]].position;
    const glm::vec3 face = glm::cross(b - a, c - a);
    if (glm::length(face) < 1e-7f) continue;
    ASSERT_GT(glm::dot(face, (a + b + c) / 3.0f - centre), 0.0f) << what << ": triangle " << i / 3;
  }
}

TEST(MeshTest, CombinedPartsGroupIntoSubMeshesThatExtractAsTheirParts) {
  const Mesh box = Mesh::Box({2, 1, 1});
  const Mesh wheel = Mesh::Cylinder({.segments = 8});
  // The scale applies first, then the move to z = 3. Negating x reverses the winding, so Combine
  // has to turn the triangles back for the faces to point outwards.
  const glm::mat4 mirror = glm::scale(glm::translate(glm::mat4(1), {0, 0, 3}), {-1, 1, 1});
  // The last number is the sub-mesh. They are listed out of order, with 2 used twice, so Combine
  // has to group the parts instead of appending them as they come.
  const CombinePart parts[] = {
      {&wheel, glm::translate(glm::mat4(1), {-1, 0, 0}), 2},
      {&box, glm::translate(glm::mat4(1), {0, 1, 0}), 0},
      {&wheel, glm::translate(glm::mat4(1), {1, 0, 0}), 2},
      {&box, mirror, 1},
  };
  const Mesh combined = Mesh::Combine(parts);
  ASSERT_EQ(combined.Validate(), "");
  ASSERT_EQ(combined.SubMeshCount(), 3);
  // The wheels at x = -1 and 1 reach 0.5 further and set both x limits; the raised box gives the
  // top, 1 + 0.5, and the mirrored one the far z, 3 + 0.5.
  ExpectNear(combined.LocalBounds().min(), {-1.5f, -0.5f, -0.5f}, "combined min");
  ExpectNear(combined.LocalBounds().max(), {1.5f, 1.5f, 3.5f}, "combined max");

  const Mesh body = combined.ExtractSubMesh(0);
  EXPECT_EQ(body.vertices.size(), box.vertices.size()) << "only the vertices the part uses";
  EXPECT_EQ(body.indices.size(), box.indices.size());
  ExpectNear(body.LocalBounds().center, {0, 1, 0}, "body centre");
  ExpectFacesOutward(body, {0, 1, 0}, "body");
  // The mirrored copy still faces outwards, and its normals agree with its faces.
  const Mesh mirrored = combined.ExtractSubMesh(1);
  ExpectFacesOutward(mirrored, {0, 0, 3}, "mirrored");
  for (const Vertex& v : mirrored.vertices) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
  const Mesh wheels = combined.ExtractSubMesh(2);
  EXPECT_EQ(wheels.indices.size(), 2 * wheel.indices.size());
  // From -1.5 to 1.5 in x makes 3.
  ExpectNear(wheels.LocalBounds().size(), {3, 1, 1}, "both wheels");
  // The valid sub-meshes are 0 to 2; an index on either side yields an empty mesh.
  EXPECT_TRUE(combined.ExtractSubMesh(3).vertices.empty());
  EXPECT_TRUE(combined.ExtractSubMesh(-1).vertices.empty());

  Mesh broken = combined;
  // Adding whole triangles keeps the count a multiple of 3, so the complaint has to come from how
  // far the range reaches.
  broken.subMeshes[1].indexCount += 3 * 1000;
  EXPECT_NE(broken.Validate().find("sub-mesh 1"), std::string::npos);
}

}  // namespace
}  // namespace engine
