// BoneChain: a chain of bones along a spline, and the meshes skinned to it. Bind takes the
// spline's points at that moment as the rest shape (a straight line in its local space);
// each bone keeps the curve percent its rest distance along the line had then, so a bend
// that keeps the curve's length leaves every bone at its rest distance, and a curve that
// shortens at one end (a rear end pulled in) shortens the bones' spacing there. Each
// renderer's vertices are weighted, once, to the two bones around their place along the
// line (linearly between them; past an end, wholly to the end bone). In LateUpdate, when the
// spline's points have changed, the bones are placed on the curve (at its point, turned
// along it, level) and the meshes are skinned into copies of their own.
//
// Bones, and the renderers' objects, are children of the spline's object; the renderers'
// objects keep identity local poses. Rigid parts (wheels, lights) are children of a bone and
// ride it. Whoever moves the spline's object resamples its transform.
#pragma once

#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/deform/MeshSkin.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/spline/Spline.hpp"

namespace engine {

class BoneChain : public Component {
 public:
  static constexpr int ExecutionOrder = 1000;  // after whatever moves the spline this frame

  Ref<Spline> spline;
  std::vector<Ref<Transform>> bones;          // rear first, along the rest line
  std::vector<Ref<MeshRenderer>> renderers;   // skinned

  // Makes bone objects ("Bone0", …) under the spline's object, evenly from its first point to
  // its last, at most `spacing` local units apart (at least two), and lists them in `bones`.
  // Once, before Bind.
  void CreateBones(float spacing);
  // Records the rest shape and the bones' rest distances (their places along the rest
  // line), places them on it, and weights the renderers' meshes to them.
  void Bind();
  // Places the bones on the spline now and skins the meshes (LateUpdate does this when the
  // points changed). Allocation-free once the skinned copies exist.
  void Pose();

  // The bone whose rest place is nearest to `restPoint` (the spline's local space) along the
  // rest line; null without bones.
  Transform* NearestBone(const glm::vec3& restPoint) const;
  // World units from the curve's start at rest, and the percent the bone keeps.
  float restDistance(std::size_t bone) const { return bone < links.size() ? links[bone].distance : 0.0f; }
  double bonePercent(std::size_t bone) const { return bone < links.size() ? links[bone].percent : 0.0; }
  // The bones stand off their rest shape moved as one piece (the body is bent).
  bool isBent() const { return bent; }
  // Vertices rewritten by the last skinning.
  std::size_t skinnedVertexCount() const;

  void LateUpdate() override;

 private:
  struct Link {
    float along = 0.0f;     // local units from the rest line's origin
    float distance = 0.0f;  // world units from the curve's start
    double percent = 0.0;
    glm::mat4 inverseRest{1.0f};  // local space of the spline's object
  };
  struct Part {
    Ref<MeshRenderer> renderer;
    std::shared_ptr<Mesh> skinned;
    MeshSkin skin;
  };
  // Poses the bones from the curve; fills `skinMatrices`.
  void PlaceBones();
  float AlongRestLine(const glm::vec3& restPoint) const;

  std::vector<Link> links;
  std::vector<Part> parts;
  std::vector<glm::mat4> skinMatrices;
  std::vector<glm::vec3> lastPoints, readPoints;  // local
  glm::vec3 restOrigin{0.0f};
  glm::vec3 restForward{0.0f, 0.0f, 1.0f};
  bool bent = false;
  bool posed = false;
};

}  // namespace engine
