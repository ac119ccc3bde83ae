// Screenshots of every screen of the game in a real window (skipped without a display), in
// portrait and landscape: each screen's buttons stand out from what is around them and its
// labels have their glyphs, where the game reports them (--preview logs their rectangles).
#include "tests/app/lotfill/GameProcess.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "engine/render/Texture2D.hpp"

namespace lotfill::testing {
namespace {

using namespace std::chrono_literals;

// Starts the game once per screen with --preview and --screenshot, then reads the rectangles from
// each run's output and the pixels inside them from its PNG. A button passes when its mean colour
// differs from that of the ring around it, a label when enough of its pixels differ from its
// commonest colour. The processes of one window size are all started before the first is waited
// for, and the test repeats for each size.
struct Box {
  int x = 0, y = 0, w = 0, h = 0;  // pixels from the bottom left
};

// The screen name goes to --preview and is looked for again in the output; the other names must
// equal the logged ones exactly.
struct Expectation {
  const char* screen;
  std::vector<const char*> buttons;
  std::vector<const char*> labels;
};

const std::vector<Expectation> kScreens = {
    {"title", {"PlayButton", "SettingsButton"}, {"Title", "Tagline"}},
    {"game", {"RestartButton", "UndoButton", "HintButton", "SettingsButton"}, {"LevelText"}},
    {"won", {"NextButton"}, {"Message"}},
    {"failed", {"RetryButton"}, {"Title", "Message"}},
    {"settings", {"PrivacyPolicyButton", "CloseButton", "Switch"}, {"Title"}},
    {"loading", {}, {"Title"}},
    {"rating", {"Star"}, {"Title", "Prompt", "NotNow"}},
};

// Sum of the channel differences, from 0 to 765, with alpha ignored: (10,20,30) and (20,20,10) are
// 30 apart.
int Distance(engine::Color32 a, engine::Color32 b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// With ring set, averages the 14-pixel frame around the box instead of the box itself, so two
// calls compare a button with its surroundings.
engine::Color32 Mean(const engine::Texture2D& image, const Box& box, bool ring) {
  long r = 0, g = 0, b = 0, n = 0;
  const int margin = ring ? 14 : 0;
  for (int y = box.y - margin; y < box.y + box.h + margin; ++y) {
    for (int x = box.x - margin; x < box.x + box.w + margin; ++x) {
      const bool inside = x >= box.x && x < box.x + box.w && y >= box.y && y < box.y + box.h;
      // ring == inside drops the box's own pixels from a ring. Points off the image are dropped
      // too, so a button at the edge is compared with the part of its ring that exists.
      if (ring == inside || x < 0 || y < 0 || x >= image.Width() || y >= image.Height()) continue;
      const engine::Color32 p = image.GetPixel(x, y);
      r += p.r, g += p.g, b += p.b, ++n;
    }
  }
  if (n == 0) return {};
  return {static_cast<std::uint8_t>(r / n), static_cast<std::uint8_t>(g / n), static_cast<std::uint8_t>(b / n), 255};
}

// Pixels of the box far from its most common colour: the strokes of the glyphs.
int InkPixels(const engine::Texture2D& image, const Box& box) {
  std::map<int, int> counts;
  for (int y = box.y; y < box.y + box.h; ++y) {
    for (int x = box.x; x < box.x + box.w; ++x) {
      const engine::Color32 p = image.GetPixel(x, y);
      // Five bits per channel make one key, so slight shading still counts as one colour:
      // (200,100,50) becomes 25, 12, 6 and the key 25990.
      ++counts[(p.r >> 3) << 10 | (p.g >> 3) << 5 | (p.b >> 3)];
    }
  }
  const int key = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
  // Unpacks the key to the low end of its step, (200,96,48) in that example. That is at most 7 off
  // per channel, 21 in all, far below the 120 that counts as ink.
  const engine::Color32 common{static_cast<std::uint8_t>((key >> 10) << 3), static_cast<std::uint8_t>(((key >> 5) & 31) << 3),
                               static_cast<std::uint8_t>((key & 31) << 3), 255};
  int ink = 0;
  for (int y = box.y; y < box.y + box.h; ++y) {
    for (int x = box.x; x < box.x + box.w; ++x) ink += Distance(image.GetPixel(x, y), common) > 120 ? 1 : 0;
  }
  return ink;
}

class Screens : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display (set DISPLAY or use xvfb-run)";
  }
};

TEST_P(Screens, EveryScreenShowsItsButtonsAndLabels) {
  const std::string size = GetParam();
  struct Run {
    const Expectation* expected;
    std::filesystem::path shot;
    std::unique_ptr<GameProcess> game;
  };
  std::vector<Run> runs;
  for (const Expectation& e : kScreens) {
    // Screen, size and process id together keep runs that overlap from writing the same picture.
    const auto shot = std::filesystem::temp_directory_path() /
                      ("lotfill-screen-" + size + "-" + e.screen + "-" + std::to_string(::getpid()) + ".png");
    // The unique_ptr keeps each GameProcess in place while the vector grows and moves its Run
    // entries.
    runs.push_back({&e, shot,
                    std::make_unique<GameProcess>(std::vector<std::string>{
                        "--size", size, "--quality", "Low", "--preview", e.screen, "--screenshot", shot.string(),
                        "--frames", "1200"})});
  }
  // The position may be negative, so a box that leaves the screen is still read and then fails the
  // bounds checks below.
  const std::regex placed{R"(Preview: (\w+) at (-?\d+),(-?\d+),(\d+),(\d+))"};
  for (Run& run : runs) {
    SCOPED_TRACE(std::string(run.expected->screen) + " at " + size);
    ASSERT_EQ(run.game->Wait(180s), 0) << run.game->Output();
    const std::string output = run.game->Output();
    ASSERT_NE(output.find(std::string("Preview: ") + run.expected->screen + " is shown"), std::string::npos) << output;
    // A name can be logged more than once; find then gives one of its boxes, and only that one is
    // checked.
    std::multimap<std::string, Box> boxes;
    for (auto it = std::sregex_iterator(output.begin(), output.end(), placed); it != std::sregex_iterator(); ++it) {
      boxes.insert({(*it)[1], {std::stoi((*it)[2]), std::stoi((*it)[3]), std::stoi((*it)[4]), std::stoi((*it)[5])}});
    }
    std::ifstream file(run.shot, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    // Removed before the decoding is asserted, so a bad picture leaves no file behind.
    std::filesystem::remove(run.shot);
    engine::Texture2D image;
    std::string error;
    ASSERT_TRUE(image.LoadImage(bytes, &error)) << error;
    for (const char* name : run.expected->buttons) {
      const auto found = boxes.find(name);
      ASSERT_NE(found, boxes.end()) << name << " not reported\n" << output;
      const Box& box = found->second;
      EXPECT_GT(box.w, 20) << name;
      EXPECT_GE(box.x, 0) << name << " leaves the screen";
      EXPECT_LE(box.x + box.w, image.Width()) << name << " leaves the screen";
      EXPECT_GE(box.y, 0) << name << " leaves the screen";
      EXPECT_LE(box.y + box.h, image.Height()) << name << " leaves the screen";
      // A shift of 10 in every channel gives exactly 30 and still fails.
      EXPECT_GT(Distance(Mean(image, box, false), Mean(image, box, true)), 30) << name << " does not stand out";
    }
    for (const char* name : run.expected->labels) {
      const auto found = boxes.find(name);
      ASSERT_NE(found, boxes.end()) << name << " not reported\n" << output;
      // A box of one flat colour gives 0.
      EXPECT_GT(InkPixels(image, found->second), 40) << name << " shows no glyphs";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, Screens, ::testing::Values("540x960", "1280x720"),
                         [](const auto& info) { return std::string(info.param == std::string("540x960") ? "Portrait" : "Landscape"); });

}  // namespace
}  // namespace lotfill::testing
