// TargetGroup: a set of weighted points with radii that a virtual camera keeps in view.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Geometry.hpp"

#include <vector>

namespace engine {

class TargetGroup : public Component {
 public:
  struct Member {
    Ref<Transform> target;
    float weight = 1.0f;
    float radius = 0.0f;
  };

  void AddMember(Transform& target, float weight, float radius);
  void RemoveMember(const Transform& target);
  const std::vector<Member>& members() const { return memberList; }
  // Members that still exist and have a positive weight.
  int liveMemberCount() const;
  // World bounds of the live members, each grown by its radius; false when there are none.
  bool TryGetBounds(Bounds& bounds) const;

 private:
  std::vector<Member> memberList;
};

}  // namespace engine
