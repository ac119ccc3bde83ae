// Bullet's allocator hook: counted heap allocations and a free list of small blocks. Under
// the address sanitizer blocks are not recycled, so it still sees every use after free.
#include "engine/physics/BulletAllocations.hpp"

#include "engine/core/Allocations.hpp"

#include <LinearMath/btAlignedAllocator.h>
#include <malloc.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace engine {
namespace {

// Requests up to this size (bytes, Bullet's alignment padding included) are served from the
// free list: tree nodes and the small arrays of pair caches.
constexpr std::size_t SMALL_BLOCK = 128;
// Blocks put on the free list up front: what a level's starts and stops take at once.
constexpr int PREFILLED_BLOCKS = 1024;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool RECYCLING = false;
#else
constexpr bool RECYCLING = true;
#endif

struct FreeBlock {
  FreeBlock* next;
};

FreeBlock* freeList = nullptr;
std::atomic_flag busy = ATOMIC_FLAG_INIT;  // Bullet runs on the main thread; this is cheap insurance

class Lock {
 public:
  Lock() {
    while (busy.test_and_set(std::memory_order_acquire)) {
    }
  }
  ~Lock() { busy.clear(std::memory_order_release); }
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;
};

void* HeapBlock(std::size_t size) {
  Allocations::bullet.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size);
}

void* CountedAlloc(std::size_t size) {
  if (!RECYCLING || size > SMALL_BLOCK) return HeapBlock(size);
  {
    const Lock lock;
    if (FreeBlock* block = freeList) {
      freeList = block->next;
      Allocations::bulletReused.fetch_add(1, std::memory_order_relaxed);
      return block;
    }
  }
  return HeapBlock(SMALL_BLOCK);
}

// Any block with room for a small request goes back on the list (glibc tells its size), as
// long as it is not much larger, so the list holds no big arrays.
void CountedFree(void* pointer) {
  if (pointer == nullptr) return;
  const std::size_t room = malloc_usable_size(pointer);
  if (!RECYCLING || room < SMALL_BLOCK || room >= 2 * SMALL_BLOCK) {
    std::free(pointer);
    return;
  }
  const Lock lock;
  freeList = new (pointer) FreeBlock{freeList};
}

bool Install() {
  // Blocks Bullet took before this came from malloc as well, so either free suits them.
  btAlignedAllocSetCustom(CountedAlloc, CountedFree);
  if (RECYCLING) {
    for (int i = 0; i < PREFILLED_BLOCKS; ++i) CountedFree(std::malloc(SMALL_BLOCK));
  }
  return true;
}

}  // namespace

void CountBulletAllocations() {
  static const bool installed = Install();
  (void)installed;
}

}  // namespace engine
