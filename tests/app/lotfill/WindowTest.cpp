// The game in a real window on the display (skipped without one): --screenshot of shipped
// levels writes a PNG of the window's size that shows the board and the vehicles where the
// game says they are; a real mouse drag (xdotool) on the front vehicle of a queue moves it
// onto the board; and the mouse plays two levels of the game through its whole flow, the
// won window's next button and the loading window between them included.
#include "tests/app/lotfill/GameProcess.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "content/templates/Looks.hpp"
#include "engine/render/Texture2D.hpp"

namespace lotfill::testing {
namespace {

using namespace std::chrono_literals;

// Small and plain, as software GL draws slowly.
const std::vector<std::string> kWindow = {"--size", "270x480", "--quality", "Low"};
constexpr int kWidth = 270;
constexpr int kHeight = 480;

const std::regex kQueueFront{R"(Queue front: column (\d+) length \d+ at screen (\d+),(\d+))"};

std::filesystem::path ShippedLevel(const std::string& name) {
  return std::filesystem::path(LOTFILL_SOURCE_DIR) / "content" / "levels" / name;
}

std::vector<std::string> Arguments(std::vector<std::string> extra) {
  std::vector<std::string> arguments = kWindow;
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  return arguments;
}

// Decodes the PNG a run saved at `path` and removes the file.
bool TakeScreenshot(const std::filesystem::path& path, engine::Texture2D& image, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
  std::filesystem::remove(path);
  return image.LoadImage(bytes, &error);
}

float ColorDistance(engine::Color32 a, engine::Color32 b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

class Window : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display (set DISPLAY or use xvfb-run)";
  }
};

TEST_F(Window, ScreenshotsOfShippedLevelsShowTheBoardAndTheQueues) {
  const engine::Color ground = content::looks::GroundColor();
  const engine::Color32 background{static_cast<std::uint8_t>(std::lround(ground.r * 255)),
                                   static_cast<std::uint8_t>(std::lround(ground.g * 255)),
                                   static_cast<std::uint8_t>(std::lround(ground.b * 255)), 255};
  for (const std::string level : {"003.json", "008.json", "012.json"}) {
    SCOPED_TRACE(level);
    const std::filesystem::path shot = std::filesystem::temp_directory_path() / ("lotfill-shot-" + level + ".png");
    GameProcess game(Arguments({"--level", ShippedLevel(level).string(), "--screenshot", shot.string(), "--frames", "40"}));
    ASSERT_TRUE(game.started());
    ASSERT_EQ(game.Wait(120s), 0) << game.Output();

    engine::Texture2D image;
    std::string error;
    ASSERT_TRUE(TakeScreenshot(shot, image, error)) << error;
    EXPECT_EQ(image.Width(), kWidth);
    EXPECT_EQ(image.Height(), kHeight);

    // Not blank: many colours, and the background covers well under all of it.
    std::map<int, int> colours;
    int backgroundPixels = 0;
    for (int y = 0; y < image.Height(); y += 2) {
      for (int x = 0; x < image.Width(); x += 2) {
        const engine::Color32 p = image.GetPixel(x, y);
        ++colours[(p.r >> 4) << 8 | (p.g >> 4) << 4 | (p.b >> 4)];
        if (ColorDistance(p, background) < 24) ++backgroundPixels;
      }
    }
    EXPECT_GT(colours.size(), 40u);
    EXPECT_LT(backgroundPixels, image.Width() * image.Height() / 4 * 3 / 4);

    // Every queue front the game reports is drawn there (rows bottom-up, as the screen counts).
    const std::string output = game.Output();
    int fronts = 0;
    for (auto it = std::sregex_iterator(output.begin(), output.end(), kQueueFront); it != std::sregex_iterator();
         ++it, ++fronts) {
      const engine::Color32 p = image.GetPixel(std::stoi((*it)[2]), std::stoi((*it)[3]));
      EXPECT_GT(ColorDistance(p, background), 60.0f) << (*it)[0];
    }
    EXPECT_GE(fronts, 3) << output;
  }
}

// One line of --perf-log: frame number, draw calls and mesh items drawn.
struct LoggedFrame {
  long long frame = 0, drawCalls = 0, items = 0;
};

std::vector<LoggedFrame> ReadPerfLog(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::string header;
  std::getline(in, header);
  std::vector<LoggedFrame> frames;
  LoggedFrame f;
  double end = 0, total = 0, simulation = 0, render = 0, present = 0;
  long long triangles = 0, allocations = 0;
  while (in >> f.frame >> end >> total >> simulation >> render >> present >> f.drawCalls >> triangles >> f.items >>
         allocations) {
    frames.push_back(f);
  }
  return frames;
}

TEST_F(Window, NoFrameIsPresentedBeforeTheLevelIsDrawnWithItsQueues) {
  for (const std::vector<std::string>& run :
       {std::vector<std::string>{"--level", ShippedLevel("008.json").string()}, std::vector<std::string>{}}) {
    SCOPED_TRACE(run.empty() ? "the game" : "a level file");
    const std::filesystem::path directory =
        std::filesystem::temp_directory_path() / ("lotfill-first-frame-" + std::to_string(::getpid()));
    std::filesystem::create_directories(directory);
    std::vector<std::string> arguments = run;
    for (const std::string& extra : {std::string("--frames"), std::string("30"), std::string("--data-dir"),
                                     (directory / "data").string(), std::string("--perf-log"),
                                     (directory / "perf.log").string()})
      arguments.push_back(extra);
    GameProcess game(Arguments(arguments));
    ASSERT_TRUE(game.started());
    ASSERT_EQ(game.Wait(120s), 0) << game.Output();
    const std::vector<LoggedFrame> frames = ReadPerfLog(directory / "perf.log");
    std::filesystem::remove_all(directory);
    ASSERT_GE(frames.size(), 20u);

    // Held frames draw nothing (and are not swapped); the first one drawn already has every
    // mesh of the board and its queues that the later frames have.
    std::size_t first = 0;
    while (first < frames.size() && frames[first].drawCalls == 0) ++first;
    ASSERT_LT(first, frames.size());
    EXPECT_GT(first, 0u) << "the frames of the load are held";
    for (std::size_t i = 0; i < first; ++i) EXPECT_EQ(frames[i].items, 0) << "frame " << frames[i].frame;
    EXPECT_GE(frames[first].items, 20) << "the board and the queues";
    EXPECT_EQ(frames[first].items, frames.back().items) << "frame " << frames[first].frame << " lacks meshes";
  }
}

TEST_F(Window, TheFirstScreenshotIsTheFirstFinishedFrame) {
  const std::filesystem::path shot =
      std::filesystem::temp_directory_path() / ("lotfill-first-" + std::to_string(::getpid()) + ".png");
  GameProcess game(Arguments({"--level", ShippedLevel("008.json").string(), "--screenshot", shot.string(), "--frames", "1"}));
  ASSERT_TRUE(game.started());
  ASSERT_EQ(game.Wait(120s), 0) << game.Output();
  engine::Texture2D image;
  std::string error;
  ASSERT_TRUE(TakeScreenshot(shot, image, error)) << error;
  // Not a blank or a plain clear: the start-up screen, finished, with its text and bar, in
  // the middle; above and below it, where that screen has only its veil, the level's HUD and
  // queues show through.
  const auto coloursIn = [&image](int fromRow, int toRow) {
    std::map<int, int> colours;
    for (int y = fromRow; y < toRow; y += 2)
      for (int x = 0; x < image.Width(); x += 2) {
        const engine::Color32 p = image.GetPixel(x, y);
        ++colours[(p.r >> 4) << 8 | (p.g >> 4) << 4 | (p.b >> 4)];
      }
    return colours.size();
  };
  const int band = image.Height() / 8;
  EXPECT_GT(coloursIn(0, image.Height()), 12u);
  EXPECT_GT(coloursIn(0, band), 4u) << "one edge of the picture is a plain cover";
  EXPECT_GT(coloursIn(image.Height() - band, image.Height()), 4u) << "one edge of the picture is a plain cover";
}

TEST_F(Window, AMouseDragOnTheFrontVehicleOfAQueueDrivesItOntoTheBoard) {
  if (!HasProgram("xdotool")) GTEST_SKIP() << "xdotool is not installed";
  const PointerLock pointer;
  GameProcess game(Arguments({"--level", ShippedLevel("003.json").string()}));
  ASSERT_TRUE(game.started());
  const auto front = game.WaitForLine(kQueueFront, 60s);
  ASSERT_TRUE(front) << game.Output();
  const std::string column = (*front)[1];
  const int x = std::stoi((*front)[2]);
  const int y = kHeight - std::stoi((*front)[3]);  // the window counts rows from the top

  const auto found = FindGameWindow(game);
  ASSERT_TRUE(found) << "no window of the game";
  const std::string window = *found;
  const auto at = [&](int dy) {
    return "xdotool mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y - dy);
  };
  // Each step waits for a few frames, so the game sees the press where it happened.
  for (const std::string& step : {"xdotool windowraise " + window, at(0), std::string("xdotool mousedown 1"), at(15),
                                  at(40), at(80), std::string("xdotool mouseup 1")}) {
    ASSERT_TRUE(RunCommand(step)) << step;
    std::this_thread::sleep_for(150ms);
  }

  const std::regex moved{"Vehicle stopped with its head at " + column + R"(,(\d+) \(from )" + column + ",-1\\)"};
  const auto stop = game.WaitForLine(moved, 60s);
  ASSERT_TRUE(stop) << game.Output();
  EXPECT_GE(std::stoi((*stop)[1]), 0);
  EXPECT_NE(game.Output().find("Swipe Up on the vehicle with its head at " + column + ",-1"), std::string::npos);
  EXPECT_NE(game.Output().find("First input of level 1"), std::string::npos) << "the input gate is open";
  game.Stop();
}

// The game's window, raised, and drags and clicks on it at screen points of the game (rows
// counted from the bottom).
class Mouse {
 public:
  explicit Mouse(const GameProcess& game) {
    if (const auto found = FindGameWindow(game)) window = *found;
    if (!window.empty()) Run("xdotool windowraise " + window);
  }
  bool found() const { return !window.empty(); }

  void Drag(int x, int y, int dy) {
    for (const std::string& step : {At(x, y), std::string("xdotool mousedown 1"), At(x, y + 15), At(x, y + dy / 2),
                                    At(x, y + dy), std::string("xdotool mouseup 1")}) {
      Run(step);
    }
  }
  void Click(int x, int y) {
    for (const std::string& step : {At(x, y), std::string("xdotool mousedown 1"), std::string("xdotool mouseup 1")}) {
      Run(step);
    }
  }

 private:
  std::string At(int x, int y) const {
    return "xdotool mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(kHeight - y);
  }
  static void Run(const std::string& command) {
    RunCommand(command);
    std::this_thread::sleep_for(150ms);
  }
  std::string window;
};

// The columns of a replay whose swipes all drive a queue's front up into the board.
std::vector<int> QueueColumns(const std::filesystem::path& replay) {
  std::ifstream file(replay);
  const std::string text{std::istreambuf_iterator<char>(file), {}};
  std::vector<int> columns;
  const std::regex swipe{R"(\"head\"\s*:\s*\[\s*(\d+)\s*,\s*-1\s*\]\s*,\s*\"direction\"\s*:\s*\"Up\")"};
  for (auto it = std::sregex_iterator(text.begin(), text.end(), swipe); it != std::sregex_iterator(); ++it) {
    columns.push_back(std::stoi((*it)[1]));
  }
  return columns;
}

TEST_F(Window, TheMousePlaysTwoLevelsThroughTheWholeFlow) {
  if (!HasProgram("xdotool")) GTEST_SKIP() << "xdotool is not installed";
  GameProcess game(kWindow);
  ASSERT_TRUE(game.started());
  for (const auto& [number, id] : {std::pair{1, std::string("002")}, std::pair{2, std::string("003")}}) {
    SCOPED_TRACE(id);
    const std::regex ready{"Level " + std::to_string(number) + " ready: " + id};
    ASSERT_TRUE(game.WaitForLine(ready, 60s)) << game.Output();
    // Each queue's front position, as logged when the level became ready.
    std::map<int, std::pair<int, int>> fronts;
    const std::string output = game.Output();
    const std::string tail = output.substr(output.rfind("Level " + std::to_string(number) + " ready"));
    for (auto it = std::sregex_iterator(tail.begin(), tail.end(), kQueueFront); it != std::sregex_iterator(); ++it) {
      fronts.emplace(std::stoi((*it)[1]), std::pair{std::stoi((*it)[2]), std::stoi((*it)[3])});
    }
    const std::vector<int> columns = QueueColumns(ShippedLevel(id + ".replay.json"));
    ASSERT_FALSE(columns.empty());
    Mouse mouse(game);
    ASSERT_TRUE(mouse.found()) << "no window of the game";
    std::size_t stops = 0;
    for (int column : columns) {
      ASSERT_TRUE(fronts.count(column)) << "no queue front logged for column " << column;
      mouse.Drag(fronts[column].first, fronts[column].second, 80);
      ++stops;
      // Wait for this swipe's stop before the next, as a player waits for the car.
      const auto waited = [&] {
        const std::string now = game.Output();
        std::size_t count = 0;
        for (std::size_t at = now.find("Vehicle stopped", now.rfind("ready: " + id)); at != std::string::npos;
             at = now.find("Vehicle stopped", at + 1)) {
          ++count;
        }
        return count >= stops;
      };
      for (int i = 0; i < 80 && !waited(); ++i) std::this_thread::sleep_for(100ms);
      if (!waited()) {
        // A loaded machine can lose a press between xdotool's steps: swipe again, as a player would.
        mouse.Drag(fronts[column].first, fronts[column].second, 80);
        for (int i = 0; i < 150 && !waited(); ++i) std::this_thread::sleep_for(100ms);
      }
      ASSERT_TRUE(waited()) << game.Output();
    }
    ASSERT_TRUE(game.WaitForLine(std::regex{"Level " + std::to_string(number) + " won"}, 30s)) << game.Output();
    const auto next = game.WaitForLine(std::regex{R"(Next button at screen (\d+),(\d+))"}, 30s);
    ASSERT_TRUE(next) << game.Output();
    if (number == 2) break;
    mouse.Click(std::stoi((*next)[1]), std::stoi((*next)[2]));
    ASSERT_TRUE(game.WaitForLine(std::regex{"Level 1 unloaded behind the loading window: yes"}, 30s)) << game.Output();
  }
  game.Stop();
}

}  // namespace
}  // namespace lotfill::testing
