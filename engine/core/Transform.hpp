// Transform: position, rotation and scale of a game object and its place in the hierarchy.
// World values are cached and recomputed on demand; a node marked dirty marks its whole
// subtree, so "dirty implies every descendant dirty" always holds and marking can stop at
// the first node that is dirty already.
#pragma once

#include "engine/core/Object.hpp"
#include "engine/math/Math.hpp"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

class Transform final : public Object {
 public:
  explicit Transform(GameObject& owner);
  ~Transform() override;

  GameObject& gameObject() const { return *owner; }
  const std::string& name() const override;

  // Local pose, relative to the parent.
  const Vector3& localPosition() const { return localPos; }
  void SetLocalPosition(const Vector3& value);
  const Quaternion& localRotation() const { return localRot; }
  void SetLocalRotation(const Quaternion& value);
  Vector3 localEulerAngles() const;
  void SetLocalEulerAngles(const Vector3& degrees);
  const Vector3& localScale() const { return localScl; }
  void SetLocalScale(const Vector3& value);

  // World pose.
  Vector3 position() const;
  void SetPosition(const Vector3& value);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& value);
  Vector3 eulerAngles() const;
  void SetEulerAngles(const Vector3& degrees);
  void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);
  Vector3 lossyScale() const;

  const Matrix4x4& localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const;

  Vector3 forward() const;
  Vector3 right() const;
  Vector3 up() const;

  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;
  Vector3 TransformDirection(const Vector3& local) const;
  Vector3 InverseTransformDirection(const Vector3& world) const;
  Vector3 TransformVector(const Vector3& local) const;

  void Translate(const Vector3& worldDelta);
  void Rotate(const Vector3& eulerDegrees);
  void LookAt(const Vector3& worldTarget, const Vector3& worldUp = Vectors::up);

  // Hierarchy.
  Transform* parent() const { return parentNode; }
  // Reparents; with worldPositionStays the world pose is kept, otherwise the local one.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  Transform& root();
  int childCount() const { return static_cast<int>(children.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& GetChildren() const { return children; }
  // Room for `count` children, for a parent that will take them one by one.
  void ReserveChildren(std::size_t count) { children.reserve(count); }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // Direct child by name, or a path "a/b/c" of names.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& other) const;
  void DetachChildren();

  // Changes whenever the world pose of this transform changes (for caches such as physics).
  std::uint64_t changeStamp() const { return stamp; }
  // Changes whenever this transform or one of its ancestors is reparented: equal values mean
  // the same chain of ancestors (for caches of what a parent holds, such as a Rigidbody).
  std::uint64_t hierarchyStamp() const { return hierarchy; }

  // Watching, for a cache that must learn which transforms moved without scanning them all
  // (physics): while watched, a transform puts itself on `list` at the first change of its
  // world pose after it was last taken off. `data` is the watcher's own, kept for it.
  // The watcher makes room in `list` for every transform it watches.
  void Watch(std::vector<Transform*>& list, void* data);
  void Unwatch();
  void* watchData() const { return watchUserData; }
  // The watcher took this transform off its list.
  void Unlist() { armed = true; }

 private:
  friend class Engine;
  void MarkDirty();
  void Changed();
  void Recompute() const;
  void MarkReparented();
  void Notify() {
    if (!armed) return;
    armed = false;
    watchList->push_back(this);
  }

  // What a pose setter reads and writes fills one cache line of its own, so a tween or a
  // physics sync that moves many transforms touches one line of each.
  alignas(64) Vector3 localPos{0.0f};
  Quaternion localRot{1.0f, 0.0f, 0.0f, 0.0f};
  Vector3 localScl{1.0f};
  mutable bool dirty = true;
  bool armed = false;  // watched and not on watchList: the next change puts it there
  std::uint64_t stamp = 0;
  Transform* parentNode = nullptr;

  GameObject* owner;
  std::vector<Transform*> children;
  std::vector<Transform*>* watchList = nullptr;
  mutable Matrix4x4 world{1.0f};
  mutable Quaternion worldRot{1.0f, 0.0f, 0.0f, 0.0f};
  std::uint64_t hierarchy = 0;
  void* watchUserData = nullptr;
};

}  // namespace engine
