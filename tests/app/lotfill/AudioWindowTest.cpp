// Sound reaching a real audio device (SDL's disk driver writes the mixed output to a file)
// from a real click (xdotool) on a button of the currency scene in a window: the click and
// the coin chime are heard, and with sound switched off in the saved settings the file
// holds only silence. The game runs on an X server of the test's own, so no other window
// or pointer of a parallel test gets in the way. Skipped without Xvfb or xdotool.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/lotfill/GameProcess.hpp"

extern char** environ;

namespace lotfill::testing {
namespace {

// An Xvfb server on a free display number, made the DISPLAY of this process (and so of the
// game and the xdotool commands it starts) while it lives.
class PrivateDisplay {
 public:
  PrivateDisplay() {
    if (const char* display = std::getenv("DISPLAY")) previous = display;
    int fds[2];
    if (pipe(fds) != 0) return;
    std::string fd = std::to_string(fds[1]);
    std::vector<std::string> arguments{"Xvfb", "-displayfd", fd, "-screen", "0", "640x1024x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    if (posix_spawnp(&server, "Xvfb", nullptr, nullptr, argv.data(), environ) != 0) server = -1;
    close(fds[1]);
    std::string number;
    char c = 0;
    while (server > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) {
      setenv("DISPLAY", (":" + number).c_str(), 1);
      ready = true;
    }
  }
  ~PrivateDisplay() {
    if (previous) {
      setenv("DISPLAY", previous->c_str(), 1);
    } else {
      unsetenv("DISPLAY");
    }
    if (server > 0) {
      kill(server, SIGTERM);
      waitpid(server, nullptr, 0);
    }
  }
  bool Ready() const { return ready; }

 private:
  std::optional<std::string> previous;
  pid_t server = -1;
  bool ready = false;
};

using namespace std::chrono_literals;

constexpr int kHeight = 480;  // window pixels
const std::regex kCollect{R"(Currency scene: Collect button at (\d+),(\d+))"};

class AudioWindow : public ::testing::Test {
 protected:
  std::filesystem::path directory;
  std::unique_ptr<PrivateDisplay> display;

  void SetUp() override {
    if (!HasProgram("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    if (!HasProgram("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    display = std::make_unique<PrivateDisplay>();
    ASSERT_TRUE(display->Ready()) << "Xvfb did not start";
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
    const PointerLock pointer;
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
