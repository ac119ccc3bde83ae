// Counts the program's heap allocations (every allocator entry point, see
// engine/core/AllocationHooks.hpp), so a benchmark can report allocations per iteration.
// Include in exactly one file per program.
#pragma once

#include "engine/core/AllocationHooks.hpp"

namespace bench {
inline std::atomic<long long>& allocations = engine::Allocations::total;
}
