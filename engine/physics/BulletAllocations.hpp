// BulletAllocations: Bullet's allocator hook. It counts what the collision library takes
// from the heap (Allocations::bullet) and recycles its small blocks: the broadphase tree
// frees and takes nodes whenever a body starts or stops moving (a leaf moves between its two
// trees), so freed small blocks wait on a free list, filled up front, for the next request
// (Allocations::bulletReused). After the peak of live small blocks nothing small comes
// from the heap again.
#pragma once

namespace engine {

// Idempotent; every physics world calls it when it is made.
void CountBulletAllocations();

}  // namespace engine
