// SmallBlocks: memory for small objects made and dropped again and again (routine frames,
// fingers, copies of cells sent with events). Sizes are rounded up to 64-byte classes; a
// released block goes on its class's free list and the next request of that class takes
// it, so such objects stop reaching the heap once their first ones have come and gone.
// Blocks above the largest class come from the heap, and so does everything under the
// address sanitizer, which then still sees each object's lifetime. Lists are per thread.
#pragma once

#include <cstddef>
#include <memory>

namespace engine::SmallBlocks {

void* Allocate(std::size_t size);
void Release(void* block, std::size_t size) noexcept;
// Blocks waiting on this thread's lists.
std::size_t Waiting();
// Tops up every class up to `largest` bytes to `perClass` waiting blocks, so the first
// objects of each size are served from the lists too.
void Prefill(std::size_t perClass, std::size_t largest);

// A standard allocator over the blocks, for std::allocate_shared and containers.
template <class T>
struct Allocator {
  using value_type = T;
  Allocator() = default;
  template <class U>
  Allocator(const Allocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(Allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { Release(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const Allocator<U>&) const {
    return true;
  }
};

// std::make_shared over the blocks: the object and its count in one reused block.
template <class T, class... Args>
std::shared_ptr<T> MakeShared(Args&&... args) {
  return std::allocate_shared<T>(Allocator<T>{}, std::forward<Args>(args)...);
}

}  // namespace engine::SmallBlocks
