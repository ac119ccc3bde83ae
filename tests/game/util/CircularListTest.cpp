// Neighbours in a circular list wrap around at both ends.
#include "game/util/CircularList.hpp"

#include <string>

#include <gtest/gtest.h>

namespace OrvelGames::Utilities {
namespace {

// In a list of three, GetBack(0) goes to position 2 and GetFront(2) to position 0. A single
// element is its own neighbour on both sides.
TEST(CircularList, NeighboursWrapAround) {
  const CircularList<std::string> list{"a", "b", "c"};
  EXPECT_EQ(list.GetBack(0), "c");
  EXPECT_EQ(list.GetBack(1), "a");
  EXPECT_EQ(list.GetFront(1), "c");
  EXPECT_EQ(list.GetFront(2), "a");

  const CircularList<int> single{7};
  EXPECT_EQ(single.GetBack(0), 7);
  EXPECT_EQ(single.GetFront(0), 7);
}

TEST(CircularList, RefusesPositionsOutsideTheList) {
  // Only the neighbour wraps, not the position asked for: 3 equals the size and is refused. An
  // empty list has no valid position, not even 0.
  const CircularList<int> list{1, 2, 3};
  EXPECT_THROW(list.GetBack(3), std::out_of_range);
  EXPECT_THROW(list.GetFront(3), std::out_of_range);
  EXPECT_THROW(CircularList<int>{}.GetBack(0), std::out_of_range);
}

}  // namespace
}  // namespace OrvelGames::Utilities
