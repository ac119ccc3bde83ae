// A player's first minutes in a real window, by mouse (skipped without a display or
// xdotool): the title, play, the hand on the first level, the level solved with four swipes,
// the won screen, continue, level 2 with its label, and the settings opened and closed.
#include "tests/app/lotfill/GameProcess.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace lotfill::testing {
namespace {

using namespace std::chrono_literals;

constexpr int kHeight = 640;
const std::vector<std::string> kWindow = {"--size", "360x640", "--quality", "Low"};

struct Found {
  std::vector<std::string> groups;
  std::size_t end = 0;  // where the match ends in the output
};

// The first match of `pattern` in the game's output after `from`, waiting for it.
std::optional<Found> WaitAfter(GameProcess& game, const std::regex& pattern, std::size_t from,
                               std::chrono::milliseconds timeout = 30s) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  do {
    const std::string output = game.Output();
    std::smatch match;
    if (from <= output.size() && std::regex_search(output.cbegin() + static_cast<std::ptrdiff_t>(from), output.cend(),
                                                   match, pattern)) {
      Found found{.groups = {}, .end = from + static_cast<std::size_t>(match.position(0) + match.length(0))};
      for (const auto& group : match) found.groups.push_back(group.str());
      return found;
    }
    std::this_thread::sleep_for(50ms);
  } while (std::chrono::steady_clock::now() < deadline);
  return std::nullopt;
}

class PlayThrough : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display (set DISPLAY or use xvfb-run)";
    if (!HasProgram("xdotool")) GTEST_SKIP() << "xdotool is not installed";
  }

  // Runs xdotool steps with a pause after each, so that the game sees every one in a frame
  // of its own.
  void Do(const std::vector<std::string>& steps) {
    for (const std::string& step : steps) {
      ASSERT_TRUE(RunCommand("xdotool " + step)) << step;
      std::this_thread::sleep_for(120ms);
    }
  }
  std::string At(int x, int y) const {
    return "mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(kHeight - y);
  }
  void Click(int x, int y) { Do({At(x, y), "mousedown 1", "mouseup 1"}); }
  void SwipeUp(int x, int y) { Do({At(x, y), "mousedown 1", At(x, y + 15), At(x, y + 45), At(x, y + 90), "mouseup 1"}); }

  std::string window;
};

TEST_F(PlayThrough, TitlePlayHandSolveWonContinueLevelTwoAndSettings) {
  const PointerLock pointer;
  GameProcess game(kWindow);
  ASSERT_TRUE(game.started());
  // The title comes back up after the start-up load; its play button is where it says.
  const auto title = WaitAfter(game, std::regex(R"(Screen shown: MainMenuWindow)"), 0, 60s);
  ASSERT_TRUE(title) << game.Output();
  const auto again = WaitAfter(game, std::regex(R"(Screen shown: MainMenuWindow\s+\S+ Button PlayButton at screen (\d+),(\d+))"),
                               title->end, 30s);
  ASSERT_TRUE(again) << game.Output();
  const auto found = FindGameWindow(game);
  ASSERT_TRUE(found) << "no window of the game";
  window = *found;
  Do({"windowraise " + window});
  Click(std::stoi(again->groups[1]), std::stoi(again->groups[2]));

  // The level loads again behind the loading cover, and the hand shows the first move.
  const auto hand = WaitAfter(game, std::regex(R"(Hand tutorial on the vehicle at screen (\d+),(\d+))"), again->end);
  ASSERT_TRUE(hand) << game.Output();
  // Once the hand is up, the input gate is open.
  ASSERT_TRUE(WaitAfter(game, std::regex("Screen shown: SwipeHandTutorial"), hand->end)) << game.Output();
  std::vector<std::pair<int, int>> fronts(3);
  const std::string output = game.Output();
  const std::size_t ready = output.rfind("Level 1 ready", hand->end);
  ASSERT_NE(ready, std::string::npos);
  const std::regex front{R"(Queue front: column (\d) length \d at screen (\d+),(\d+))"};
  for (auto it = std::sregex_iterator(output.begin() + static_cast<std::ptrdiff_t>(ready), output.end(), front);
       it != std::sregex_iterator(); ++it) {
    fronts[std::stoul((*it)[1])] = {std::stoi((*it)[2]), std::stoi((*it)[3])};
  }

  // The shipped solution of level 1: column 1 twice, then 0, then 2, each from its queue.
  std::size_t at = hand->end;
  for (int column : {1, 1, 0, 2}) {
    SwipeUp(fronts[column].first, fronts[column].second);
    const auto stopped = WaitAfter(
        game, std::regex("Vehicle stopped with its head at " + std::to_string(column) + R"(,\d+ \(from )" +
                         std::to_string(column) + ",-1\\)"),
        at);
    ASSERT_TRUE(stopped) << "column " << column << "\n" << game.Output();
    at = stopped->end;
    std::this_thread::sleep_for(300ms);  // the queue slides its next vehicle forward
  }
  ASSERT_TRUE(WaitAfter(game, std::regex("Level 1 won"), hand->end)) << game.Output();
  const auto won =
      WaitAfter(game, std::regex(R"(Screen shown: GameWonWindow[\s\S]*?Button NextButton at screen (\d+),(\d+))"), hand->end);
  ASSERT_TRUE(won) << game.Output();
  std::this_thread::sleep_for(400ms);
  Click(std::stoi(won->groups[1]), std::stoi(won->groups[2]));

  // Level 2 starts at once with its label on the in-game screen.
  const auto play = WaitAfter(game, std::regex(R"(Screen shown: GamePlayWindow)"), won->end);
  ASSERT_TRUE(play) << game.Output();
  const auto label = WaitAfter(game, std::regex(R"(Level label: (\S+ \d+))"), won->end);
  ASSERT_TRUE(label) << game.Output();
  EXPECT_EQ(label->groups[1], "关卡 2");
  EXPECT_NE(game.Output().find("Level 2 ready"), std::string::npos);
  std::this_thread::sleep_for(400ms);
  const auto settingsButton =
      WaitAfter(game, std::regex(R"(Button SettingsButton at screen (\d+),(\d+))"), won->end);
  ASSERT_TRUE(settingsButton);
  Click(std::stoi(settingsButton->groups[1]), std::stoi(settingsButton->groups[2]));
  const auto settings =
      WaitAfter(game, std::regex(R"(Screen shown: SettingsPopUp[\s\S]*?Button CloseButton at screen (\d+),(\d+))"), play->end);
  ASSERT_TRUE(settings) << game.Output();
  Click(std::stoi(settings->groups[1]), std::stoi(settings->groups[2]));
  EXPECT_TRUE(WaitAfter(game, std::regex("Screen hidden: SettingsPopUp"), settings->end)) << game.Output();
  game.Stop();
}

}  // namespace
}  // namespace lotfill::testing
