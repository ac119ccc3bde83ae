// Sound reaching a real audio device (SDL's disk driver writes the mixed output to a file)
// from a real click (xdotool) on a button of the currency scene in a window: the click and
// the coin chime are heard, and with sound switched off in the saved settings the file
// holds only silence. Skipped without a display or xdotool.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/lotfill/GameProcess.hpp"

namespace lotfill::testing {
namespace {

using namespace std::chrono_literals;

constexpr int kHeight = 480;  // window pixels
const std::regex kCollect{R"(Currency scene: Collect button at (\d+),(\d+))"};

class AudioWindow : public ::testing::Test {
 protected:
  std::filesystem::path directory;

  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display (set DISPLAY or use xvfb-run)";
    if (!HasProgram("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    std::string pattern = (std::filesystem::temp_directory_path() / "lotfill-audio-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    if (!directory.empty()) std::filesystem::remove_all(directory, ignored);
  }

  // Clicks Collect in the currency scene and returns the bytes the audio device wrote.
  std::vector<char> ClickCollect(const std::filesystem::path& dataDir) {
    const std::filesystem::path output = directory / (dataDir.filename().string() + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    GameProcess game({"--scene", "currency", "--size", "270x480", "--quality", "Low", "--data-dir", dataDir.string()});
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_TRUE(game.started());
    const auto button = game.WaitForLine(kCollect, 60s);
    EXPECT_TRUE(button) << game.Output();
    if (!button) return {};
    const int x = std::stoi((*button)[1]);
    const int y = kHeight - std::stoi((*button)[2]);
    const auto found = RunCommand("xdotool search --sync --onlyvisible --pid " + std::to_string(game.pid()));
    EXPECT_TRUE(found) << "no window of the game";
    if (!found) return {};
    const std::string window = found->substr(0, found->find('\n'));
    for (const std::string& step :
         {"xdotool windowraise " + window,
          "xdotool mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y),
          std::string("xdotool mousedown 1"), std::string("xdotool mouseup 1")}) {
      EXPECT_TRUE(RunCommand(step)) << step;
      std::this_thread::sleep_for(100ms);
    }
    EXPECT_TRUE(game.WaitForLine(std::regex("Currency scene: collecting 25 coins"), 30s)) << game.Output();
    // The click, then the chime when the coins land, about a second later.
    std::this_thread::sleep_for(2500ms);
    game.Stop();
    std::ifstream file(output, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }

  static bool Silent(const std::vector<char>& samples) {
    return std::all_of(samples.begin(), samples.end(), [](char byte) { return byte == 0; });
  }
};

TEST_F(AudioWindow, ClickingAButtonIsHeardAndWithSoundSwitchedOffNothingIs) {
  const std::vector<char> heard = ClickCollect(directory / "on");
  ASSERT_FALSE(heard.empty()) << "the disk audio driver wrote nothing";
  EXPECT_FALSE(Silent(heard));

  // Sound switched off as the settings save it.
  std::filesystem::create_directories(directory / "off");
  std::ofstream(directory / "off" / "Save.dat")
      << R"({"Orvel.Sound.IsSoundEnabled": {"type": "Bool", "value": false}})";
  const std::vector<char> silent = ClickCollect(directory / "off");
  ASSERT_FALSE(silent.empty()) << "the disk audio driver wrote nothing";
  EXPECT_TRUE(Silent(silent));
}

}  // namespace
}  // namespace lotfill::testing
