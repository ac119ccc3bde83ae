// Object: the base of everything the engine owns (game objects, transforms, components).
// Each live object holds a slot in a generation-checked table, so a Ref<T> can tell when
// the object it points at has been destroyed.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  virtual const std::string& name() const { return objectName; }
  virtual void SetName(std::string value) { objectName = std::move(value); }
  // Unique for the object's lifetime and never reused within a run.
  std::uint64_t GetInstanceID() const { return instanceId; }

  // True once the object is destroyed (its Refs are null from then on).
  bool IsDestroyed() const;

  // Generation-checked slot of this object (what Ref<T> stores).
  std::uint32_t refSlot() const { return slot; }
  std::uint32_t refGeneration() const { return generation; }

 protected:
  explicit Object(std::string name = {});
  // Invalidates every Ref to this object now; memory is released later by the owner.
  void ReleaseSlot();

 private:
  friend class Engine;
  std::string objectName;
  std::uint64_t instanceId;
  std::uint32_t slot;
  std::uint32_t generation;
  bool slotReleased = false;
};

// The table of live objects behind Ref<T>.
class ObjectTable {
 public:
  // Inline, as every Ref read asks. A slot's generation grows when its object is destroyed,
  // so a matching generation means the very object is still alive.
  static bool IsAlive(std::uint32_t slot, std::uint32_t generation) {
    return slot < slotCount && generations[slot] == generation;
  }
  static std::size_t LiveCount();
  // Objects destroyed so far. While it has not changed, every Ref found alive still is.
  static std::uint64_t ReleaseCount() { return releases; }

 private:
  friend class Object;
  static inline std::uint64_t releases = 0;
  // The table's generation of each slot, published by Object whenever the table grows.
  static inline const std::uint32_t* generations = nullptr;
  static inline std::size_t slotCount = 0;
};

}  // namespace engine
