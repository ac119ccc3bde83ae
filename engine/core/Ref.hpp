// Ref<T>: a non-owning handle to an engine object that reads as null once the object is
// destroyed. Keep one wherever a pointer outlives the current call.
#pragma once

#include "engine/core/Object.hpp"

#include <cassert>
#include <concepts>
#include <cstddef>

namespace engine {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) { Reset(object); }
  Ref(T& object) { Reset(&object); }
  template <class U>
    requires std::convertible_to<U*, T*>
  Ref(const Ref<U>& other) {
    Reset(other.Get());
  }

  T* Get() const { return ptr != nullptr && ObjectTable::IsAlive(slot, generation) ? ptr : nullptr; }
  T* operator->() const {
    T* p = Get();
    assert(p != nullptr && "dereferencing a null or destroyed Ref");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return Get() != nullptr; }

  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  template <class U>
  bool operator==(const Ref<U>& other) const {
    return static_cast<const void*>(Get()) == static_cast<const void*>(other.Get());
  }
  bool operator==(const T* other) const { return Get() == other; }

 private:
  void Reset(T* object) {
    ptr = object;
    if (object != nullptr) {
      const Object* base = object;
      slot = base->refSlot();
      generation = base->refGeneration();
    }
  }

  T* ptr = nullptr;
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;
};

}  // namespace engine
