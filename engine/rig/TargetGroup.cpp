// Target group membership and bounds.
#include "engine/rig/TargetGroup.hpp"

#include <algorithm>

namespace engine {

// Keeps at most one entry per target, so adding a target again updates its weight and radius.
// Members whose target is gone stay listed, and the count and the bounds skip them.
void TargetGroup::AddMember(Transform& target, float weight, float radius) {
  for (Member& m : memberList) {
    if (m.target == &target) {
      m.weight = weight;
      m.radius = radius;
      return;
    }
  }
  memberList.push_back({Ref<Transform>(target), weight, radius});
}

void TargetGroup::RemoveMember(const Transform& target) {
  std::erase_if(memberList, [&](const Member& m) { return m.target.Get() == &target; });
}

int TargetGroup::liveMemberCount() const {
  return static_cast<int>(std::count_if(memberList.begin(), memberList.end(),
                                        [](const Member& m) { return m.target && m.weight > 0.0f; }));
}

bool TargetGroup::TryGetBounds(Bounds& bounds) const {
  bool any = false;
  for (const Member& m : memberList) {
    Transform* t = m.target.Get();
    // Weight only decides whether a member counts; it does not scale its radius.
    if (t == nullptr || m.weight <= 0.0f) continue;
    const Bounds b{t->position(), Vector3(m.radius)};
    // The first live member overwrites `bounds`, so the caller's old value never leaks into the
    // union.
    if (!any) {
      bounds = b;
      any = true;
    } else {
      bounds.Encapsulate(b);
    }
  }
  return any;
}

}  // namespace engine
