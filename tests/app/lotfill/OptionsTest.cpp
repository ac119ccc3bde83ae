// Command-line values of the windowed game: the window size and the level number a level
// file's id shows.
#include "app/lotfill/Options.hpp"
#include "app/lotfill/WindowedGame.hpp"

#include <gtest/gtest.h>

namespace lotfill {
namespace {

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
    if (c.width == 0) {
      EXPECT_FALSE(size) << c.text;
      EXPECT_NE(error.find(c.text), std::string::npos) << "the error quotes the value";
    } else {
      ASSERT_TRUE(size) << c.text << ": " << error;
      EXPECT_EQ(*size, glm::ivec2(c.width, c.height));
    }
  }
}

TEST(Options, TheLevelNumberComesFromANumericId) {
  EXPECT_EQ(LevelNumberOf("012"), 12);
  EXPECT_EQ(LevelNumberOf("3"), 3);
  EXPECT_EQ(LevelNumberOf("bonus"), 1);
  EXPECT_EQ(LevelNumberOf("12b"), 1);
  EXPECT_EQ(LevelNumberOf("0"), 1);
  EXPECT_EQ(LevelNumberOf(""), 1);
}

TEST(Options, AReplayPlaysOnlyHeadless) {
  Options options;
  CLI::App cli;
  AddOptions(cli, options);
  EXPECT_THROW(cli.parse("--level l.json --replay x.json"), CLI::ParseError);
  Options headless;
  CLI::App ok;
  AddOptions(ok, headless);
  EXPECT_NO_THROW(ok.parse("--headless --level l.json --replay x.json"));
  EXPECT_EQ(headless.replay, "x.json");
}

TEST(Options, ASceneOfItsOwnOpensOnlyInAWindow) {
  for (const char* bad : {"--scene nowhere", "--scene rigged --headless",
                          "--scene rigged --level l.json"}) {
    Options options;
    CLI::App cli;
    AddOptions(cli, options);
    EXPECT_THROW(cli.parse(bad), CLI::ParseError) << bad;
  }
  Options options;
  CLI::App cli;
  AddOptions(cli, options);
  EXPECT_NO_THROW(cli.parse("--scene rigged"));
  EXPECT_EQ(options.scene, "rigged");
}

}  // namespace
}  // namespace lotfill
