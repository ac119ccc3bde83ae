// Transform hierarchy and cached world matrices.
#include "engine/core/Transform.hpp"

#include "engine/core/GameObject.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Treats each node's local pose as the source and derives its world matrix and rotation from it on
// demand. Setters write local fields and end in Changed, which stamps the node and dirties its
// subtree; the next world read runs Recompute, which climbs through dirty ancestors first. World
// setters convert their value through the parent, then use the local setters. Pose and hierarchy
// stamps are drawn from this one unsynchronised counter, so each new stamp exceeds all earlier
// ones and transforms must not be changed concurrently.
std::uint64_t nextStamp = 1;
}

Transform::Transform(GameObject& o) : Object("Transform"), owner(&o) {
  // Counting starts at 1, so 0 is not the stamp of a constructed transform.
  stamp = nextStamp++;
  hierarchy = stamp;
}

Transform::~Transform() { Unwatch(); }

void Transform::Watch(std::vector<Transform*>& list, void* data) {
  // Watching with the same list again only replaces the data. Arming again here could put a node
  // that is already listed on the list twice.
  if (watchList != &list) {
    Unwatch();
    watchList = &list;
    armed = true;
  }
  watchUserData = data;
}

void Transform::Unwatch() {
  // Watched but not armed means the node is on the list, and the erase relies on finding it there.
  // A watcher that empties its list must therefore call Unlist on each node it took off.
  if (watchList != nullptr && !armed)
    watchList->erase(std::find(watchList->begin(), watchList->end(), this));
  watchList = nullptr;
  watchUserData = nullptr;
  armed = false;
}

const std::string& Transform::name() const { return owner->name(); }

// A node that is still dirty is neither stamped nor reported again when an ancestor moves, so a
// watcher should read the world pose of a node it takes off its list. Parents are reported before
// their children.
void Transform::MarkDirty() {
  if (dirty) return;
  dirty = true;
  stamp = nextStamp++;
  Notify();
  for (Transform* child : children) child->MarkDirty();
}

// Walks the whole subtree without an early stop, because the dirty flag says nothing about
// ancestry.
void Transform::MarkReparented() {
  hierarchy = nextStamp++;
  for (Transform* child : children) child->MarkReparented();
}

// For a change to this node's own pose. MarkDirty alone would return early on a dirty node, and a
// cache that noted the stamp since the last write would miss this one.
void Transform::Changed() {
  if (dirty) {
    stamp = nextStamp++;  // descendants are dirty already
    Notify();
    return;
  }
  MarkDirty();
}

void Transform::Recompute() const {
  if (!dirty) return;
  if (parentNode != nullptr) {
    // The matrix call must come first: it also refreshes the parent's worldRot, which the next
    // line reads directly. Rotation is cached apart from the matrix because scale is mixed into
    // the matrix axes.
    world = parentNode->localToWorldMatrix() * TRS(localPos, localRot, localScl);
    worldRot = parentNode->worldRot * localRot;
  } else {
    world = TRS(localPos, localRot, localScl);
    worldRot = localRot;
  }
  dirty = false;
}

void Transform::SetLocalPosition(const Vector3& value) {
  localPos = value;
  Changed();
}

void Transform::SetLocalRotation(const Quaternion& value) {
  // A rotation already unit to float precision (a product of unit rotations, as Euler makes)
  // is kept as given: normalising it would change only its last bits.
  constexpr float kUnitTolerance = 1e-6f;  // of the squared length
  // A length of 1.001 gives 1.002001 here and is normalised. A zero quaternion also fails the
  // test, and glm normalises it to the identity.
  const float squared = glm::dot(value, value);
  localRot = std::abs(squared - 1.0f) <= kUnitTolerance ? value : glm::normalize(value);
  Changed();
}

Vector3 Transform::localEulerAngles() const { return EulerAngles(localRot); }
void Transform::SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Euler(degrees)); }

void Transform::SetLocalScale(const Vector3& value) {
  localScl = value;
  Changed();
}

const Matrix4x4& Transform::localToWorldMatrix() const {
  Recompute();
  return world;
}

Matrix4x4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Transform::position() const { return Vector3(localToWorldMatrix()[3]); }

void Transform::SetPosition(const Vector3& value) {
  // With a parent at x = 10 and scale 2, world x = 14 becomes local x = 2. The parent's matrix
  // must be invertible, so none of its scales may be zero.
  SetLocalPosition(parentNode != nullptr ? parentNode->InverseTransformPoint(value) : value);
}

Quaternion Transform::rotation() const {
  Recompute();
  return worldRot;
}

void Transform::SetRotation(const Quaternion& value) {
  SetLocalRotation(parentNode != nullptr ? glm::inverse(parentNode->rotation()) * value : value);
}

Vector3 Transform::eulerAngles() const { return EulerAngles(rotation()); }
void Transform::SetEulerAngles(const Vector3& degrees) { SetRotation(Euler(degrees)); }

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& r) {
  SetPosition(p);
  // After the first call the node is dirty, so this one takes the short path in Changed and does
  // not walk the subtree again.
  SetRotation(r);
}

Vector3 Transform::lossyScale() const {
  const Matrix4x4& m = localToWorldMatrix();
  // Column lengths carry no sign: a scale of -2 reads as 2.
  return {glm::length(Vector3(m[0])), glm::length(Vector3(m[1])), glm::length(Vector3(m[2]))};
}

Vector3 Transform::forward() const { return rotation() * Vectors::forward; }
Vector3 Transform::right() const { return rotation() * Vectors::right; }
Vector3 Transform::up() const { return rotation() * Vectors::up; }

Vector3 Transform::TransformPoint(const Vector3& p) const {
  return Vector3(localToWorldMatrix() * Vector4(p, 1.0f));
}
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  return Vector3(worldToLocalMatrix() * Vector4(p, 1.0f));
}
Vector3 Transform::TransformDirection(const Vector3& d) const { return rotation() * d; }
Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }
// The zero fourth component drops the translation but keeps the scale, whereas TransformDirection
// only rotates.
Vector3 Transform::TransformVector(const Vector3& v) const {
  return Vector3(localToWorldMatrix() * Vector4(v, 0.0f));
}

void Transform::Translate(const Vector3& delta) { SetPosition(position() + delta); }
// Multiplying on the right turns about the node's own axes; the other order would turn about the
// parent's.
void Transform::Rotate(const Vector3& eulerDegrees) { SetLocalRotation(localRot * Euler(eulerDegrees)); }

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
  SetRotation(LookRotation(target - position(), worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parentNode || newParent == this) return;
  if (newParent != nullptr && newParent->IsChildOf(*this)) return;  // would make a cycle
  // The world pose must be read before the links change, since afterwards it would be derived from
  // the new parent.
  const Vector3 worldPos = position();
  const Quaternion worldRotation = rotation();
  const Vector3 worldScale = lossyScale();

  Transform* oldParent = parentNode;
  if (oldParent != nullptr) {
    auto& siblings = oldParent->children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  }
  parentNode = newParent;
  if (newParent != nullptr) newParent->children.push_back(this);
  MarkReparented();
  // By now both child lists and the parent link are updated, but the local pose is still the old
  // one.
  owner->OnParentChanged(oldParent);

  if (worldPositionStays) {
    const Vector3 parentScale = newParent != nullptr ? newParent->lossyScale() : Vectors::one;
    localPos = newParent != nullptr ? newParent->InverseTransformPoint(worldPos) : worldPos;
    localRot = newParent != nullptr ? glm::normalize(glm::inverse(newParent->rotation()) * worldRotation)
                                    : worldRotation;
    // World scale 2 under a parent of scale 4 gives 0.5. The floor keeps a parent scale of zero
    // from dividing by zero.
    localScl = worldScale / glm::max(parentScale, Vector3(1e-6f));
  }
  // Needed even when the world pose stays, because the cached values of the subtree were derived
  // through the old parent.
  Changed();
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parentNode != nullptr) t = t->parentNode;
  return *t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  if (parentNode == nullptr) return owner->RootSiblingIndex();
  const auto& siblings = parentNode->children;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (parentNode == nullptr) {
    owner->SetRootSiblingIndex(index);
    return;
  }
  auto& siblings = parentNode->children;
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  // The node is already out of the list, so the index is its final place: among four siblings, 3
  // puts it last.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Takes the first child with a matching name at each level and does not go back to try a namesake.
// An empty path gives null, and "a/" finds the same node as "a".
Transform* Transform::Find(std::string_view path) const {
  const Transform* node = this;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (const Transform* child : node->children) {
      if (child->name() == part) {
        next = child;
        break;
      }
    }
    if (next == nullptr) return nullptr;
    node = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return node == this ? nullptr : const_cast<Transform*>(node);
}

// A node counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t != nullptr; t = t->parentNode) {
    if (t == &other) return true;
  }
  return false;
}

// Each SetParent call erases the child from this list, which ends the loop; an iterator over the
// list would be invalidated.
void Transform::DetachChildren() {
  while (!children.empty()) children.back()->SetParent(nullptr, true);
}

}  // namespace engine
