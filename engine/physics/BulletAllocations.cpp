// Bullet's allocator hook: counts each allocation, then takes it from the C allocator (which
// the process-wide hooks count too) exactly as Bullet's default does.
#include "engine/physics/BulletAllocations.hpp"

#include "engine/core/Allocations.hpp"

#include <LinearMath/btAlignedAllocator.h>

#include <cstdlib>

namespace engine {
namespace {

void* CountedAlloc(std::size_t size) {
  Allocations::bullet.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size);
}

void CountedFree(void* pointer) { std::free(pointer); }

}  // namespace

void CountBulletAllocations() {
  // Blocks taken before this by the default hook came from malloc too, so either free suits.
  static const bool installed = (btAlignedAllocSetCustom(CountedAlloc, CountedFree), true);
  (void)installed;
}

}  // namespace engine
