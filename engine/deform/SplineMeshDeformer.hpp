// SplineMeshDeformer: draws the meshes of a body bent along a spline. Bind takes the
// spline's points at that moment as the rest shape (a straight line in its local space) and
// the renderers' meshes as the body at rest, in the spline's local space. In LateUpdate,
// when the spline's points have changed: if they are still the rest shape moved as one
// piece, the body object is placed there and the renderers draw their shared rest meshes
// (which the device draws instanced with every other body at rest); otherwise each renderer
// draws a bent copy of its mesh, rewritten vertex by vertex. Copies not in use wait, bound,
// for the next body of the same mesh to bend (Bind makes the first of each kind).
//
// Pieces (rigid children of `body`, such as wheels) are not bent: each rides the bent body at
// its rest place, turned with it.
//
// The renderers must sit on `body` or on children of it with identity local poses, and
// `body` must be a child of the spline's object. Whoever moves the spline's object resamples
// its transform.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/deform/MeshBend.hpp"
#include "engine/deform/SplineFrames.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/spline/Spline.hpp"

namespace engine {

class SplineMeshDeformer : public Component {
 public:
  static constexpr int ExecutionOrder = 1000;  // after whatever moves the spline this frame

  Ref<Spline> spline;
  Ref<Transform> body;
  std::vector<Ref<MeshRenderer>> renderers;  // bent
  std::vector<Ref<Transform>> pieces;         // carried whole
  float frameSpacing = 1.0f / 3;  // local units between the frames the body bends with
  float rigidTolerance = 1e-4f;   // local units a point may stray from the rest shape moved as one piece

  // Records the rest shape (the spline's local points now) and the renderers' meshes as the
  // rest meshes.
  void Bind();
  // Fits the body to the spline now (LateUpdate does this when the points changed).
  void Deform();
  // The body is drawn bent (its own meshes), not as the rest meshes moved as one piece.
  bool isBent() const { return bent; }
  // Vertices rewritten by the last bend.
  std::size_t bentVertexCount() const;

  void LateUpdate() override;

 private:
  struct Part {
    Ref<MeshRenderer> renderer;
    std::shared_ptr<const Mesh> rest;
    std::shared_ptr<Mesh> bentMesh;  // held while the body bends
    MeshBend bend;
  };
  // The rest points moved as one piece onto the current ones, if they are that.
  bool FitRigid(glm::vec3& position, glm::quat& rotation) const;

  struct Piece {
    Ref<Transform> transform;
    glm::vec3 position;  // rest local pose under `body`
    glm::quat rotation;
  };
  std::vector<Part> parts;
  std::vector<Piece> restPieces;
  std::vector<glm::vec3> restPoints;   // local
  std::vector<glm::vec3> lastPoints;   // local, as last fitted
  // The spline (instance id) and curve version lastPoints were read from: while both are the
  // same, the points are too and need not be read.
  std::uint64_t seenSpline = 0;
  std::uint64_t seenVersion = 0;
  std::vector<glm::vec3> readPoints;   // scratch
  SplineFrames frames;
  bool bent = false;
  bool fitted = false;
};

}  // namespace engine
