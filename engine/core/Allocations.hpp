// Allocations: how many heap allocations the process has made, counted by the hooks of
// AllocationHooks.hpp in a program that installs them (benchmarks, tests, the game for its
// frame statistics). Without the hooks the count stays 0 and counting() is false.
//
// `onThisThread` counts the calling thread's own, so that work on the main thread can be
// told apart from what worker threads (the solver, file writes) allocate meanwhile.
//
// Two sources are told apart within the main thread's count: `physics`, what the physics
// module makes while it works (its trigger handlers, which are game code, excluded), and within it
// `bullet`, what Bullet's allocator takes from the heap (counted once a physics world
// exists). `bulletReused` counts Bullet's requests served with a recycled block instead.
#pragma once

#include <atomic>

namespace engine::Allocations {

inline std::atomic<long long> total{0};
inline thread_local long long onThisThread = 0;
inline std::atomic<long long> physics{0};
inline std::atomic<long long> bullet{0};
inline std::atomic<long long> bulletReused{0};
inline std::atomic<bool> hooked{false};
// Called on every counted allocation while set, on the allocating thread (a debugging aid
// that records where allocations come from; it must not recurse into itself).
inline std::atomic<void (*)()> observer{nullptr};

inline long long count() { return total.load(std::memory_order_relaxed); }
inline long long threadCount() { return onThisThread; }
inline long long physicsCount() { return physics.load(std::memory_order_relaxed); }
inline long long bulletCount() { return bullet.load(std::memory_order_relaxed); }
inline long long bulletReusedCount() { return bulletReused.load(std::memory_order_relaxed); }
inline bool counting() { return hooked.load(std::memory_order_relaxed); }

}  // namespace engine::Allocations
