// The --safe-area value: four numbers of pixels, refused with a clear reason otherwise.
#include "engine/core/SafeAreaOption.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Parses one good value, with a space and a fraction in it, then walks a table of bad ones. Each
// bad value must give no area and an error that holds both the kind of fault and the quoted value.
TEST(SafeAreaOption, ReadsFourNumbersAndExplainsWhatIsWrongOtherwise) {
  std::string error;
  const auto area = ParseSafeArea("0, 90.5,1080,1740", error);
  ASSERT_TRUE(area.has_value()) << error;
  EXPECT_EQ(*area, (Rect{0, 90.5f, 1080, 1740}));

  struct Bad {
    const char* text;
    const char* reason;
  };
  const Bad bad[] = {
      {"", "four numbers"},          {"1,2,3", "four numbers"},   {"1,2,3,4,5", "four numbers"},
      {"a,b,c,d", "four numbers"},   {"1,2,,4", "four numbers"},  {"1,2,3,4px", "four numbers"},
      {"1,2,nan,4", "four numbers"}, {"-1,0,10,10", "negative"},  {"0,0,0,10", "positive"},
      {"0,0,10,-5", "positive"},
  };
  for (const Bad& b : bad) {
    // Clear the text first, or a reason left by the previous row could satisfy the checks for this
    // one.
    error.clear();
    EXPECT_FALSE(ParseSafeArea(b.text, error).has_value()) << b.text;
    EXPECT_NE(error.find(b.reason), std::string::npos) << b.text << ": " << error;
    EXPECT_NE(error.find(std::string("'") + b.text + "'"), std::string::npos) << "names the value: " << error;
  }
}

}  // namespace
}  // namespace engine
