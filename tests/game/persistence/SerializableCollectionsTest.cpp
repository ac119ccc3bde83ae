// Flattening collections into arrays for serialization and rebuilding them afterwards.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/persistence/SerializableDictionary.hpp"
#include "game/persistence/SerializableHashSet.hpp"

namespace OrvelGames::Utilities {
namespace {

// OnBeforeSerialize copies the pairs into m_keys and m_values. Clear then empties the pairs but
// not those arrays, so OnAfterDeserialize has something to rebuild from and drops them once it is
// done.
TEST(SerializableDictionary, FlatteningThenRebuildingGivesTheSamePairs) {
  SerializableDictionary<std::string, int> plain;
  plain["a"] = 1;
  plain.Add("b", 2);
  plain.OnBeforeSerialize();
  ASSERT_TRUE(plain.m_keys && plain.m_values);
  EXPECT_EQ(plain.m_keys->size(), 2u);
  plain.Clear();
  plain.OnAfterDeserialize();
  EXPECT_FALSE(plain.m_keys || plain.m_values) << "the arrays exist only between the steps";
  EXPECT_EQ(plain.Count(), 2u);
  EXPECT_EQ(plain["b"], 2);

  // With Storage as third argument each value goes into the array inside a wrapper, so the check
  // reads it through data, while the dictionary still hands back the plain vector.
  SerializableDictionary<int, std::vector<int>, Storage<std::vector<int>>> wrapped;
  wrapped[7] = {1, 2, 3};
  wrapped.OnBeforeSerialize();
  ASSERT_EQ(wrapped.m_values->size(), 1u);
  EXPECT_EQ((*wrapped.m_values)[0].data, (std::vector<int>{1, 2, 3}));
  wrapped.Clear();
  wrapped.OnAfterDeserialize();
  EXPECT_EQ(wrapped[7], (std::vector<int>{1, 2, 3}));
}

TEST(SerializableDictionary, LoadedArraysOfDifferentLengthsLeaveTheDictionaryAsItWas) {
  SerializableDictionary<std::string, int> dictionary;
  dictionary["kept"] = 1;
  // Two keys against one value: the load is refused as a whole, so not even the pair x, 1 gets in
  // and "kept" survives.
  dictionary.m_keys = std::vector<std::string>{"x", "y"};
  dictionary.m_values = std::vector<int>{1};
  dictionary.OnAfterDeserialize();
  EXPECT_EQ(dictionary.Keys(), (std::vector<std::string>{"kept"}));
  EXPECT_TRUE(dictionary.m_keys && dictionary.m_values) << "the arrays stay";
}

TEST(SerializableDictionary, RepeatedKeyLoadsOnceWithItsLastValue) {
  SerializableDictionary<std::string, int> dictionary;
  // "x" stands at positions 0 and 2 with the values 1 and 3, and the later one overwrites. Add is
  // stricter and throws on a key already present.
  dictionary.m_keys = std::vector<std::string>{"x", "y", "x"};
  dictionary.m_values = std::vector<int>{1, 2, 3};
  dictionary.OnAfterDeserialize();
  EXPECT_EQ(dictionary.Count(), 2u);
  EXPECT_EQ(dictionary["x"], 3);
  EXPECT_THROW(dictionary.Add("x", 4), std::invalid_argument);
}

TEST(SerializableHashSet, RoundTripCollapsesDuplicatesAndSetAlgebraWorks) {
  SerializableHashSet<int> set;
  // The repeated 3 collapses on loading, which leaves 1 and 3 for the set operations below.
  set.m_keys = std::vector<int>{3, 1, 3};
  set.OnAfterDeserialize();
  EXPECT_EQ(set.Count(), 2u);
  EXPECT_FALSE(set.m_keys);
  set.OnBeforeSerialize();
  ASSERT_TRUE(set.m_keys);
  EXPECT_EQ(set.m_keys->size(), 2u);

  const std::vector<int> oneToFour{1, 2, 3, 4};
  EXPECT_TRUE(set.IsProperSubsetOf(oneToFour));
  EXPECT_FALSE(set.IsSupersetOf(oneToFour));
  EXPECT_TRUE(set.Overlaps(std::vector<int>{9, 3}));
  // 3 is on both sides and drops out, 5 is new and joins: {1, 3} becomes {1, 5}. The intersection
  // with 1 to 4 then removes the 5.
  set.SymmetricExceptWith(std::vector<int>{3, 5});
  EXPECT_TRUE(set.SetEquals(std::vector<int>{1, 5}));
  set.IntersectWith(oneToFour);
  EXPECT_TRUE(set.SetEquals(std::vector<int>{1}));
}

}  // namespace
}  // namespace OrvelGames::Utilities
