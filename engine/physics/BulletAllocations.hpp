// BulletAllocations: routes Bullet's allocator through a counting function, so that
// Allocations::bullet tells what the collision library allocates apart from the rest.
#pragma once

namespace engine {

// Idempotent; every physics world calls it when it is made.
void CountBulletAllocations();

}  // namespace engine
