// Allocations: how many heap allocations the process has made, counted by the hooks of
// AllocationHooks.hpp in a program that installs them (benchmarks, tests, the game for its
// frame statistics). Without the hooks the count stays 0 and counting() is false.
//
// Two sources are told apart within the total: `physics`, what the physics module makes
// while it works (its trigger handlers, which are game code, excluded), and within it
// `bullet`, what goes through Bullet's allocator (counted once a physics world exists).
#pragma once

#include <atomic>

namespace engine::Allocations {

inline std::atomic<long long> total{0};
inline std::atomic<long long> physics{0};
inline std::atomic<long long> bullet{0};
inline std::atomic<bool> hooked{false};

inline long long count() { return total.load(std::memory_order_relaxed); }
inline long long physicsCount() { return physics.load(std::memory_order_relaxed); }
inline long long bulletCount() { return bullet.load(std::memory_order_relaxed); }
inline bool counting() { return hooked.load(std::memory_order_relaxed); }

}  // namespace engine::Allocations
