// Command-line values: the window size, the quality name, and the options that only a
// headless run takes.
#include "app/lotfill/Options.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace lotfill {
namespace {

// Runs command lines through the option parser inside the test process and checks what comes out.
// ParseWindowSize gets bare strings, while the other tests bind an Options to a new CLI::App with
// AddOptions and parse a whole line. A refusal arrives as an exception from parse, which the Parse
// helper turns into an empty optional so that a test can loop over bad lines.
TEST(Options, WindowSizeIsWidthByHeightWithinLimits) {
  const struct {
    const char* text;
    int width, height;  // 0: refused
  } cases[] = {{"540x960", 540, 960}, {"1920x1080", 1920, 1080}, {"64x8192", 64, 8192}, {"63x100", 0, 0},
               {"100x9000", 0, 0},    {"540", 0, 0},            {"540x", 0, 0},        {"x960", 0, 0},
               {"540x960x2", 0, 0},   {"-540x960", 0, 0},       {"5a0x960", 0, 0}};
  for (const auto& c : cases) {
    std::string error;
    const auto size = ParseWindowSize(c.text, error);
    // The rows sit on both sides of a limit: 64 wide passes and 63 is refused, 8192 high passes
    // and 9000 is refused.
    if (c.width == 0) {
      EXPECT_FALSE(size) << c.text;
      EXPECT_NE(error.find(c.text), std::string::npos) << "the error quotes the value";
    } else {
      ASSERT_TRUE(size) << c.text << ": " << error;
      EXPECT_EQ(*size, glm::ivec2(c.width, c.height));
    }
  }
}

TEST(Options, AReplayPlaysOnlyHeadless) {
  Options options;
  CLI::App cli;
  AddOptions(cli, options);
  EXPECT_THROW(cli.parse("--level l.json --replay x.json"), CLI::ParseError);
  // A second Options and App, so that nothing the refused parse set can reach this check.
  Options headless;
  CLI::App ok;
  AddOptions(ok, headless);
  EXPECT_NO_THROW(ok.parse("--headless --level l.json --replay x.json"));
  EXPECT_EQ(headless.replay, "x.json");
}

// The options a command line sets, or none when the parser refuses it.
std::optional<Options> Parse(const std::string& line) {
  Options options;
  CLI::App cli;
  AddOptions(cli, options);
  try {
    cli.parse(line);
  } catch (const CLI::ParseError&) {
    return std::nullopt;
  }
  return options;
}

TEST(Options, AutoplayTakesACountAndARunWithoutAWindow) {
  // Each line breaks one condition: no --headless, a count of zero, a count that is no number, a
  // level file beside it.
  for (const char* refused : {"--autoplay 3", "--headless --autoplay 0", "--headless --autoplay x",
                              "--headless --autoplay 2 --level l.json"}) {
    EXPECT_FALSE(Parse(refused)) << refused;
  }
  const auto options = Parse("--headless --autoplay 12 --fps 144");
  ASSERT_TRUE(options);
  EXPECT_EQ(options->autoplay, 12);
}

TEST(Options, AQualityNameIsTakenInAnyCase) {
  for (const char* given : {"Low", "low", "LOW"}) {
    const auto options = Parse(std::string("--quality ") + given);
    ASSERT_TRUE(options) << given;
    EXPECT_EQ(options->quality, "Low") << given;
  }
  // Case is ignored but the whole name must match: "lowest" only begins with one.
  EXPECT_FALSE(Parse("--quality lowest"));
}

TEST(Options, ASceneOfItsOwnOpensOnlyInAWindow) {
  for (const char* bad : {"--scene nowhere", "--scene rigged --headless", "--scene rigged --level l.json"}) {
    EXPECT_FALSE(Parse(bad)) << bad;
  }
  const auto options = Parse("--scene rigged");
  ASSERT_TRUE(options);
  EXPECT_EQ(options->scene, "rigged");
}

}  // namespace
}  // namespace lotfill
