// Sound reaching a real audio device (SDL's disk driver writes the mixed output to a file)
// from real clicks (xdotool) in a window: on a button of the currency scene, the click and
// the coin chime are heard, and with sound switched off in the saved settings the file holds
// only silence; on the settings pop-up, its close button is heard until the player clicks
// the sound switch off. The game runs on an X server of the test's own, so no other window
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
const std::regex kPlaced{R"(Preview: (\w+) at (-?\d+),(-?\d+),(\d+),(\d+))"};

// A run of the game in a 270 x 480 window whose sound SDL's disk driver writes to `output`.
class AudioRun {
 public:
  AudioRun(std::vector<std::string> arguments, const std::filesystem::path& dataDir, std::filesystem::path output)
      : file(std::move(output)) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    for (const char* extra : {"--size", "270x480", "--quality", "Low", "--data-dir"}) arguments.push_back(extra);
    arguments.push_back(dataDir.string());
    game = std::make_unique<GameProcess>(std::move(arguments));
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_TRUE(game->started());
  }

  GameProcess& process() { return *game; }

  // A press of the left button at (x, y) window pixels from the bottom left.
  bool Click(int x, int y) {
    if (window.empty()) {
      const auto found = FindGameWindow(*game);
      if (!found) return false;
      window = *found;
    }
    for (const std::string& step :
         {"xdotool windowraise " + window,
          "xdotool mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(kHeight - y),
          std::string("xdotool mousedown 1"), std::string("xdotool mouseup 1")}) {
      if (!RunCommand(step)) return false;
      std::this_thread::sleep_for(100ms);
    }
    return true;
  }

  // Bytes the device has written so far.
  std::uintmax_t Written() const {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    return ec ? 0 : size;
  }

  // Ends the game and returns what the device wrote from byte `from` on.
  std::vector<char> StopAndRead(std::uintmax_t from = 0) {
    game->Stop();
    std::ifstream in(file, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(from));
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  std::filesystem::path file;
  std::unique_ptr<GameProcess> game;
  std::string window;
};

struct Point {
  int x = 0, y = 0;
};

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

  // A data directory whose saved settings hold these entries (as "key": {"type", "value"}).
  std::filesystem::path Saved(const std::string& name, const std::string& entries) {
    std::filesystem::create_directories(directory / name);
    std::ofstream(directory / name / "Save.dat") << "{" << entries << "}";
    return directory / name;
  }

  // Clicks Collect in the currency scene and returns the bytes the audio device wrote.
  std::vector<char> ClickCollect(const std::filesystem::path& dataDir) {
    const PointerLock pointer;
    AudioRun run({"--scene", "currency"}, dataDir, directory / (dataDir.filename().string() + ".raw"));
    const auto button = run.process().WaitForLine(kCollect, 60s);
    EXPECT_TRUE(button) << run.process().Output();
    if (!button) return {};
    EXPECT_TRUE(run.Click(std::stoi((*button)[1]), std::stoi((*button)[2]))) << "no window of the game";
    EXPECT_TRUE(run.process().WaitForLine(std::regex("Currency scene: collecting 25 coins"), 30s))
        << run.process().Output();
    // The click, then the chime when the coins land, about a second later.
    std::this_thread::sleep_for(2500ms);
    return run.StopAndRead();
  }

  // The middles of the settings pop-up's elements of that name, in the order it reports them.
  static std::vector<Point> Middles(const std::string& output, const std::string& name) {
    std::vector<Point> found;
    for (auto it = std::sregex_iterator(output.begin(), output.end(), kPlaced); it != std::sregex_iterator(); ++it) {
      if ((*it)[1] != name) continue;
      found.push_back({std::stoi((*it)[2]) + std::stoi((*it)[4]) / 2, std::stoi((*it)[3]) + std::stoi((*it)[5]) / 2});
    }
    return found;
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
  const std::vector<char> silent = ClickCollect(Saved("off", R"("Orvel.Sound.IsSoundEnabled": {"type": "Bool", "value": false})"));
  ASSERT_FALSE(silent.empty()) << "the disk audio driver wrote nothing";
  EXPECT_TRUE(Silent(silent));
}

// The screens as a player meets them: the settings pop-up's close button clicks; once the
// sound switch has been clicked off, the same button writes silence. Music is saved off, so
// that only the effects reach the device.
TEST_F(AudioWindow, AScreenButtonClicksUntilTheSoundSwitchIsClickedOff) {
  const std::string musicOff = R"("Orvel.Music.IsMusicEnabled": {"type": "Bool", "value": false})";
  for (const bool switchOff : {false, true}) {
    SCOPED_TRACE(switchOff ? "sound clicked off" : "sound on");
    const PointerLock pointer;
    const std::filesystem::path dataDir = Saved(switchOff ? "clicked-off" : "settings", musicOff);
    AudioRun run({"--preview", "settings"}, dataDir, directory / (dataDir.filename().string() + ".raw"));
    ASSERT_TRUE(run.process().WaitForLine(std::regex("Preview: settings is shown"), 60s)) << run.process().Output();
    const std::string output = run.process().Output();
    const std::vector<Point> close = Middles(output, "CloseButton");
    const std::vector<Point> switches = Middles(output, "Switch");
    ASSERT_EQ(close.size(), 1u) << output;
    ASSERT_EQ(switches.size(), 5u) << "sound, music, vibration, colour-blind mode and reduced motion\n" << output;
    if (switchOff) {
      ASSERT_TRUE(run.Click(switches[0].x, switches[0].y));
      ASSERT_TRUE(run.process().WaitForLine(std::regex("Music sound status changed to: false"), 10s))
          << "the sound switch's row comes first\n" << run.process().Output();
      std::this_thread::sleep_for(500ms);
    }
    const std::uintmax_t before = run.Written();
    ASSERT_TRUE(run.Click(close[0].x, close[0].y));
    std::this_thread::sleep_for(1500ms);
    const std::vector<char> after = run.StopAndRead(before);
    ASSERT_GT(after.size(), 4096u) << "the disk audio driver wrote too little";
    EXPECT_EQ(Silent(after), switchOff);
  }
}

}  // namespace
}  // namespace lotfill::testing
