// Allocations: how many heap allocations the process has made, counted by the hooks of
// AllocationHooks.hpp in a program that installs them (benchmarks, tests, the game for its
// frame statistics). Without the hooks the count stays 0 and counting() is false.
#pragma once

#include <atomic>

namespace engine::Allocations {

inline std::atomic<long long> total{0};
inline std::atomic<bool> hooked{false};
// Allocations of worker threads (marked by MarkOffFrameThread), which never run frame work
// and so are counted apart from `total`, the count a frame is measured by.
inline std::atomic<long long> offFrame{0};
inline thread_local bool offFrameThread = false;
inline void MarkOffFrameThread() { offFrameThread = true; }
// Called on every counted allocation while set, on the allocating thread (a debugging aid
// that records where allocations come from; it must not recurse into itself).
inline std::atomic<void (*)()> observer{nullptr};

inline long long count() { return total.load(std::memory_order_relaxed); }
inline long long offFrameCount() { return offFrame.load(std::memory_order_relaxed); }
inline bool counting() { return hooked.load(std::memory_order_relaxed); }

}  // namespace engine::Allocations
