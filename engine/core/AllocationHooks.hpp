// AllocationHooks: replaces the C allocator's entry points (malloc, calloc, realloc and the
// aligned ones) so that engine::Allocations counts every heap allocation of the process —
// plain, aligned and nothrow operator new (the C++ runtime takes them from these), Bullet's
// btAlignedAlloc, and every library's. Include in exactly one file of a program. Under the
// address sanitizer, which owns the allocator, nothing is replaced and nothing is counted.
#pragma once

#include "engine/core/Allocations.hpp"

#include <malloc.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>

#if !defined(__SANITIZE_ADDRESS__) && defined(__GLIBC__)

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* pointer);

inline void CountAllocation() {
  engine::Allocations::total.fetch_add(1, std::memory_order_relaxed);
  ++engine::Allocations::onThisThread;
  if (auto* observe = engine::Allocations::observer.load(std::memory_order_relaxed)) observe();
}

void* malloc(std::size_t size) noexcept {
  CountAllocation();
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
  CountAllocation();
  return __libc_calloc(count, size);
}
void* realloc(void* pointer, std::size_t size) noexcept {
  CountAllocation();
  return __libc_realloc(pointer, size);
}
void* memalign(std::size_t alignment, std::size_t size) noexcept {
  CountAllocation();
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
  CountAllocation();
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
  if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
  CountAllocation();
  void* pointer = __libc_memalign(alignment, size);
  if (pointer == nullptr && size != 0) return ENOMEM;
  *out = pointer;
  return 0;
}
void free(void* pointer) noexcept { __libc_free(pointer); }
}

namespace engine::Allocations {
inline const bool installed = (hooked.store(true), true);
}

#endif
