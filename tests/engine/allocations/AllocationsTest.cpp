// The allocation counter sees every way the process takes heap memory: the C allocator,
// plain, nothrow and aligned new, and Bullet's allocator. Skipped where the allocator
// belongs to a sanitizer.
#include "engine/core/AllocationHooks.hpp"

#include <LinearMath/btAlignedAllocator.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace {

class Allocations : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!engine::Allocations::counting()) GTEST_SKIP() << "the allocator is a sanitizer's: nothing is counted";
  }
};

struct alignas(64) Aligned {
  char bytes[64];
};

// Allocations made by `make`; `volatile` keeps the compiler from dropping the pair.
template <class Make>
long long Counted(Make make) {
  const long long before = engine::Allocations::count();
  make();
  return engine::Allocations::count() - before;
}

TEST_F(Allocations, EveryAllocatorEntryPointIsCounted) {
  void* volatile sink = nullptr;
  EXPECT_EQ(Counted([&] { sink = std::malloc(24); std::free(sink); }), 1) << "malloc";
  EXPECT_EQ(Counted([&] { sink = std::calloc(3, 8); std::free(sink); }), 1) << "calloc";
  EXPECT_EQ(Counted([&] { auto* p = new int(1); sink = p; delete p; }), 1) << "new";
  EXPECT_EQ(Counted([&] { auto* p = new (std::nothrow) int(1); sink = p; delete p; }), 1) << "nothrow new";
  EXPECT_EQ(Counted([&] { auto* p = new Aligned; sink = p; delete p; }), 1) << "aligned new";
  EXPECT_EQ(Counted([&] { auto* p = new (std::nothrow) Aligned; sink = p; delete p; }), 1)
      << "aligned nothrow new";
  EXPECT_EQ(Counted([&] { sink = std::aligned_alloc(64, 128); std::free(sink); }), 1) << "aligned_alloc";
  EXPECT_EQ(Counted([&] { sink = btAlignedAlloc(100, 16); btAlignedFree(sink); }), 1) << "Bullet's allocator";
  EXPECT_EQ(Counted([] {}), 0);
}

}  // namespace
