// Allocations: how many heap allocations the process has made, counted by the hooks of
// AllocationHooks.hpp in a program that installs them (benchmarks, tests, the game for its
// frame statistics). Without the hooks the count stays 0 and counting() is false.
#pragma once

#include <atomic>

namespace engine::Allocations {

inline std::atomic<long long> total{0};
inline std::atomic<bool> hooked{false};
// Called on every counted allocation while set, on the allocating thread (a debugging aid
// that records where allocations come from; it must not recurse into itself).
inline std::atomic<void (*)()> observer{nullptr};

inline long long count() { return total.load(std::memory_order_relaxed); }
inline bool counting() { return hooked.load(std::memory_order_relaxed); }

}  // namespace engine::Allocations
