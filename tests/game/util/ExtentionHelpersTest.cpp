// Number abbreviation and text, rotation clamping, vector, list and random helpers.
#include "game/util/ExtentionHelpers.hpp"
#include "game/util/NumberFormat.hpp"
#include "tests/support/World.hpp"

#include <cmath>
#include <limits>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace OrvelGames::Utility::Extentions {
namespace {

// Below 1000, and for negatives, the number is a grouped whole number. From 1000 on it is divided
// by a power of 1000, rounded to two decimals and cut to four characters, without a trailing dot:
// 12345 gives 12.35, then 12.3k. The cut does not round, so the largest double, about 179.77 at
// its suffix, reads 179.
TEST(AbbrivateNum, Examples) {
  const struct {
    double num;
    const char* text;
  } cases[] = {
      {0, "0"},
      {999, "999"},
      {999.4, "999"},
      {999.6, "1,000"},  // nearest whole number, thousands grouped
      {998.5, "999"},    // halves round away from zero
      {-0.4, "0"},
      {-1500, "-1,500"},
      {1000, "1.00k"},
      {1125, "1.13k"},
      {1500, "1.50k"},
      {12345, "12.3k"},
      {123456, "123k"},
      {999999, "1000k"},  // 999.999 shows as 1000.00, cut to four characters
      {1000000, "1.00m"},
      {2500000, "2.50m"},
      {1e9, "1.00b"},
      {1e12, "1.00t"},
      {1e15, "1.00q"},
      {1e18, "1.00aa"},
      {4.2e21, "4.20ab"},
      {1e48, "1.00ak"},
      {std::numeric_limits<double>::max(), "179ds"},
      {std::numeric_limits<double>::infinity(), "Infinity"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExtentionHelpers::AbbrivateNum(c.num), c.text) << c.num;
  }
}

TEST(AbbrivateNum, SuffixTable) {
  // Five single letters are followed by all 26 * 26 pairs, 681 in total. A pair's index is 5 + 26
  // * first + second, so ba is 5 + 26 = 31. The largest double needs only index 101 (ds), so the
  // table cannot run out.
  const auto& table = ExtentionHelpers::CURRENCY_ABBREVATIONS;
  ASSERT_EQ(table.size(), 681u);
  EXPECT_EQ(table[0], "k");
  EXPECT_EQ(table[4], "q");
  EXPECT_EQ(table[5], "aa");
  EXPECT_EQ(table[6], "ab");
  EXPECT_EQ(table[30], "az");
  EXPECT_EQ(table[31], "ba");
  EXPECT_EQ(table[680], "zz");
}

TEST(NumberFormat, GroupsAndRounds) {
  EXPECT_EQ(FormatGrouped(1234567.891, 0), "1,234,568");
  EXPECT_EQ(FormatGrouped(999999.5, 0), "1,000,000");
  EXPECT_EQ(FormatGrouped(-1234.5, 2), "-1,234.50");
  // Larger than a 64-bit integer can hold, so the digits cannot come from a conversion to one.
  EXPECT_EQ(FormatGrouped(1e21, 0), "1,000,000,000,000,000,000,000");
  EXPECT_EQ(FormatFixed(1234.5, 2), "1234.50");
  EXPECT_EQ(FormatFixed(1.005, 2), "1.01");  // as written, though its binary value is below
  EXPECT_EQ(FormatFixed(0.005, 2), "0.01");
  EXPECT_EQ(FormatFixed(0.0004, 2), "0.00");
  // A negative number that rounds to zero loses its minus sign.
  EXPECT_EQ(FormatFixed(-0.001, 2), "0.00");
  EXPECT_EQ(FormatFixed(9.999, 2), "10.00");
}

TEST(ExtentionHelpers, LerpClampsItsProgress) {
  // Progress is held to 0..1, so 1.5 counts as 1 and gives the end value exactly.
  EXPECT_EQ(ExtentionHelpers::Lerp(1.5f, 10, 20), 20);
  EXPECT_EQ(ExtentionHelpers::Lerp(-1.0f, 10, 20), 10);
  EXPECT_EQ(ExtentionHelpers::Lerp(0.25f, 10, 20), 12.5);
}

TEST(ExtentionHelpers, GetLastType) {
  EXPECT_EQ(ExtentionHelpers::GetLastType("A.B.C"), "C");
  EXPECT_EQ(ExtentionHelpers::GetLastType("C"), "C");
  EXPECT_EQ(ExtentionHelpers::GetLastType("OrvelGames.Systems.GameStates.Ready"), "Ready");
  // Whatever follows the last dot is returned, so a trailing dot gives an empty text; with no dot
  // the whole name comes back.
  EXPECT_EQ(ExtentionHelpers::GetLastType("A.B."), "");
}

TEST(ExtentionHelpers, ClampRotationLimitsEachAxis) {
  const glm::vec3 min(-45.0f), max(45.0f);
  // 90 degrees about y comes back as 45 degrees, with w = 1 and not normalised.
  const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  const glm::quat clamped = ExtentionHelpers::ClampRotation(turned, min, max);
  // The components are divided by w, which makes each one the tangent of half its axis angle. The
  // limit of 45 degrees therefore shows up as tan(22.5).
  EXPECT_FLOAT_EQ(clamped.w, 1.0f);
  EXPECT_NEAR(clamped.y, std::tan(glm::radians(22.5f)), 1e-6f);
  EXPECT_NEAR(clamped.x, 0.0f, 1e-6f);
  // The angle is read from w, so the result must be normalised first; with w = 1 it would read as
  // 0 degrees.
  EXPECT_NEAR(glm::degrees(glm::angle(glm::normalize(clamped))), 45.0f, 1e-3f);

  // Inside the bounds the rotation is unchanged, also written with a negative w.
  const glm::quat small = glm::angleAxis(glm::radians(-30.0f), glm::vec3(1, 0, 0));
  // A quaternion and its negative are the same rotation, and dividing by w makes them equal. The
  // comparison ignores the sign of the dot product for the same reason.
  for (const glm::quat& q : {small, -small}) {
    const glm::quat same = glm::normalize(ExtentionHelpers::ClampRotation(q, min, max));
    EXPECT_NEAR(std::abs(glm::dot(same, small)), 1.0f, 1e-6f);
  }

  // Each axis has its own bounds.
  const glm::quat both = glm::quat(glm::radians(glm::vec3(60.0f, 0.0f, -60.0f)));
  const glm::quat limited =
      ExtentionHelpers::ClampRotation(both, glm::vec3(-90, 0, -20), glm::vec3(90, 0, 20));
  // With w = 1, twice the arctangent gives back an axis's angle. Here z goes from -60 to its bound
  // of -20, while x, at 60, lies within its 90 and is kept.
  EXPECT_NEAR(glm::degrees(2.0f * std::atan(limited.z)), -20.0f, 1e-3f);
  EXPECT_GT(glm::degrees(2.0f * std::atan(limited.x)), 50.0f);
}

TEST(ExtentionHelpers, VectorOperations) {
  // The two bounds may come in either order, and both belong to the range.
  EXPECT_TRUE(ExtentionHelpers::IsInBetween({5, 1}, 1));
  EXPECT_TRUE(ExtentionHelpers::IsInBetween({5, 1}, 5));
  EXPECT_TRUE(ExtentionHelpers::IsInBetween({1, 5}, 3));
  EXPECT_FALSE(ExtentionHelpers::IsInBetween({5, 1}, 5.01f));
  EXPECT_FALSE(ExtentionHelpers::IsInBetween({5, 1}, 0.99f));
  // The vector's y becomes the z of the ground plane, and the way back reads z into y.
  EXPECT_EQ(ExtentionHelpers::GetVector3AsXZ({1, 2}), glm::vec3(1, 0, 2));
  EXPECT_EQ(ExtentionHelpers::GetVector2AsXZ({1, 2, 3}), glm::vec2(1, 3));
  EXPECT_EQ(ExtentionHelpers::ZeroY({1, 2, 3}), glm::vec3(1, 0, 3));
}

// Clone raises the count, so a copy made through it can be told from a plain copy, which keeps the
// count.
struct Counter {
  int value = 0;
  int clones = 0;
  Counter Clone() const { return {value, clones + 1}; }
};

TEST(ExtentionHelpers, CloneIsShallowAndDeepCloneClonesEachElement) {
  const std::vector<Counter> list{{1, 0}, {2, 0}};
  const auto shallow = ExtentionHelpers::Clone(list);
  const auto deep = ExtentionHelpers::DeepClone(list);
  ASSERT_EQ(deep.size(), 2u);
  // A count of 0 shows that the shallow form copied the elements without calling their Clone.
  EXPECT_EQ(shallow[1].clones, 0);
  EXPECT_EQ(deep[0].value, 1);
  EXPECT_EQ(deep[1].value, 2);
  EXPECT_EQ(deep[1].clones, 1);
}

TEST(ExtentionHelpers, DespawnCachedListReturnsEveryElementToThePoolAndEmptiesTheList) {
  engine::testing::World world;
  const engine::Prefab prefab{"Pooled", {}};
  auto& pool = engine::ObjectPool::Instance();
  std::vector<engine::GameObject*> objects{pool.Spawn(prefab), pool.Spawn(prefab)};
  // A list of components is despawned through the objects they belong to, so both kinds of list
  // end in the same pool.
  std::vector<engine::Transform*> components{&pool.Spawn(prefab)->transform()};
  ExtentionHelpers::DespawnCachedList(objects);
  ExtentionHelpers::DespawnCachedList(components);
  EXPECT_TRUE(objects.empty());
  EXPECT_TRUE(components.empty());
  EXPECT_EQ(pool.SpawnedCount(prefab), 0u);
  // All three objects wait for reuse instead of being destroyed; the lists are emptied so no
  // pointer to a pooled object is kept.
  EXPECT_EQ(pool.WaitingCount(prefab), 3u);
}

TEST(ExtentionHelpers, GetRandomPicksEveryAllowedElementOnly) {
  const std::vector<char> list{'a', 'b', 'c', 'd'};
  // A fixed seed makes the draws repeatable. With 200 draws from four elements, missing one by
  // chance is practically impossible if each can be picked.
  std::mt19937 generator(7);
  std::set<char> seen;
  for (int i = 0; i < 200; ++i) {
    int index = -1;
    const char pick = ExtentionHelpers::GetRandom(list, index, generator);
    EXPECT_EQ(list[static_cast<std::size_t>(index)], pick);
    seen.insert(pick);
  }
  EXPECT_EQ(seen.size(), 4u);

  // Excluding 0 and 2 leaves b and d; the index is the place among those two.
  const std::vector<char> remaining{'b', 'd'};
  seen.clear();
  for (int i = 0; i < 200; ++i) {
    int index = -1;
    // 9 is no position in the list and is simply passed over. Picking d must give index 1, its
    // place among the remaining two, not its place 3 in the full list.
    const char pick = ExtentionHelpers::GetRandom(list, {0, 2, 9}, index, generator);
    ASSERT_TRUE(index == 0 || index == 1) << index;
    EXPECT_EQ(remaining[static_cast<std::size_t>(index)], pick);
    seen.insert(pick);
  }
  EXPECT_EQ(seen, (std::set<char>{'b', 'd'}));

  // With nothing left to choose, from an empty list or with every position excluded, the call
  // throws and returns no default.
  EXPECT_THROW(ExtentionHelpers::GetRandom(std::vector<int>{}), std::out_of_range);
  EXPECT_THROW(ExtentionHelpers::GetRandom(list, {0, 1, 2, 3}), std::out_of_range);
}

}  // namespace
}  // namespace OrvelGames::Utility::Extentions
