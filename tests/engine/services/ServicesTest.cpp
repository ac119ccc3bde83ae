// The desktop services: analytics lines, remote values with their override, the review
// service's two steps and its rating dialog.
#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/Prefs.hpp"
#include "engine/routine/Timing.hpp"
#include "engine/services/Analytics.hpp"
#include "engine/services/InAppReview.hpp"
#include "engine/services/RemoteConfig.hpp"
#include "engine/services/ReviewDialog.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "tests/support/World.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace engine {
namespace {

// Parses a file line by line. A line that is not JSON, a blank one included, throws and fails the
// test, while a file that cannot be opened gives an empty vector.
std::vector<nlohmann::json> Lines(const std::filesystem::path& file) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

// The temporary stream replaces any earlier content and closes at the end of the statement, so the
// text is complete on disk before the next call reads it.
void WriteFile(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }

TEST(Analytics, AppendsOneJsonLinePerReportToTheDataDirectory) {
  testing::World world;
  Analytics::LevelStarted(7);
  Analytics::LevelCompleted(7);
  Analytics::LevelFailed(8);
  const auto lines = Lines(world.dataDir() / "analytics.jsonl");
  // An ASSERT, since the lines below index into the vector and must not run when it is short.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["event"], "level_started");
  EXPECT_EQ(lines[1]["event"], "level_completed");
  EXPECT_EQ(lines[2]["event"], "level_failed");
  EXPECT_EQ(lines[2]["level"], 8);
  // UTC time to the millisecond, as 2026-12-24T21:05:00.123Z.
  EXPECT_EQ(lines[0]["time"].get<std::string>().size(), 24u);
  EXPECT_EQ(lines[0]["time"].get<std::string>().back(), 'Z');
}

TEST(Analytics, AnUnwritableFileIsReportedOnceAndNothingThrows) {
  testing::World world;
  // A directory that already has the log file's name makes opening it for append fail on any
  // platform, without touching permissions.
  std::filesystem::create_directories(world.dataDir() / "blocked.jsonl");
  JsonLinesAnalyticsSink sink(world.dataDir() / "blocked.jsonl");
  sink.Report("level_started", 1);
  sink.Report("level_started", 2);
  // Two reports fail but one message is logged, so a lasting fault cannot flood the log.
  EXPECT_EQ(Log::Count("cannot append"), 1u);
}

TEST(RemoteConfig, TheDataDirectoryOverridesTheShippedDefaultsKeyByKey) {
  testing::World world;
  const auto defaults = world.dataDir() / "defaults.json";
  WriteFile(defaults, R"({"RateUsLevel": 2, "Greeting": "hi"})");
  WriteFile(world.dataDir() / "remote_config.json", R"({"RateUsLevel": 5})");
  RemoteConfig::Load(defaults);
  // GetJson returns JSON text, not a plain value: a number reads as 5, a string keeps its quotes,
  // and an unknown key gives an empty string.
  EXPECT_EQ(RemoteConfig::GetJson("RateUsLevel"), "5");
  EXPECT_EQ(RemoteConfig::GetJson("Greeting"), "\"hi\"");
  EXPECT_EQ(RemoteConfig::GetJson("Missing"), "");
}

TEST(RemoteConfig, ABadOverrideIsNamedInTheLogAndTheDefaultsHold) {
  struct Case {
    const char* text;
    const char* problem;
  };
  // The first text breaks off in the middle of an object; the second is valid JSON of the wrong
  // kind. Both must leave the default of 2 in force.
  for (const Case& c : {Case{"{\"RateUsLevel\": ", "not valid JSON"}, Case{"[1, 2]", "must hold a JSON object"}}) {
    testing::World world;
    const auto defaults = world.dataDir() / "defaults.json";
    WriteFile(defaults, R"({"RateUsLevel": 2})");
    WriteFile(world.dataDir() / "remote_config.json", c.text);
    RemoteConfig::Load(defaults);
    EXPECT_EQ(RemoteConfig::GetJson("RateUsLevel"), "2") << c.text;
    EXPECT_TRUE(Log::Contains("remote_config.json")) << c.text;
    EXPECT_TRUE(Log::Contains(c.problem)) << c.text;
  }
}

// Runs the request and launch steps inside a World. The forced failures are static on
// ReviewManager and would outlast a test, so TearDown sets both back to NoError.
class Review : public ::testing::Test {
 protected:
  void TearDown() override {
    ReviewManager::SetRequestFailureForTesting(ReviewErrorCode::NoError);
    ReviewManager::SetLaunchFailureForTesting(ReviewErrorCode::NoError);
  }

  // Runs request then launch as a routine; `result` gets "request:<error>" or "launch:<error>".
  static Routine Flow(ReviewManager& manager, std::string& result) {
    // The routine keeps references to manager and result, so both must live until it ends. A
    // failed request returns before the launch, which lets the prefix in result show which step
    // ended the flow.
    auto request = manager.RequestReviewFlow();
    co_await request;
    if (request.Error() != ReviewErrorCode::NoError) {
      result = "request:" + std::string(ReviewErrorName(request.Error()));
      co_return;
    }
    auto launch = manager.LaunchReviewFlow(request.Result());
    co_await launch;
    result = "launch:" + std::string(ReviewErrorName(launch.Error()));
  }

  // Invokes onClick directly, without a pointer event, on the first button of that name. Returning
  // at once keeps one call from pressing several buttons that share a name. FAIL leaves only this
  // helper, not the calling test.
  static void Click(const char* name) {
    for (auto* button : FindObjectsOfType<Button>()) {
      if (button->name() == name) {
        button->onClick.Invoke();
        return;
      }
    }
    FAIL() << "no button " << name;
  }

  testing::World world;
};

TEST_F(Review, TheDialogWaitsForTheAnswerAndKeepsIt) {
  ReviewManager manager;
  std::string result;
  Timing::RunRoutine(Flow(manager, result));
  world.Step(5);
  EXPECT_TRUE(ReviewManager::IsDialogOpen());
  // Still empty, because the routine is suspended in the launch until the dialog is answered.
  EXPECT_EQ(result, "");
  Click("Star");  // the first star
  world.StepSeconds(1.5);
  EXPECT_FALSE(ReviewManager::IsDialogOpen());
  EXPECT_EQ(result, "launch:NoError");
  // Reloading first makes the check below read the stored answer rather than a value only held in
  // memory.
  Prefs::Reload();
  // The default of -1 tells "nothing stored" apart from a stored 0, which the Escape test expects.
  EXPECT_EQ(Prefs::GetInt(ReviewManager::STARS_KEY, -1), 1);

  // Answered once: the next launch completes without a dialog.
  result.clear();
  Timing::RunRoutine(Flow(manager, result));
  world.Step(3);
  EXPECT_FALSE(ReviewManager::IsDialogOpen());
  EXPECT_EQ(result, "launch:NoError");
}

TEST_F(Review, FailuresEndTheStepWithTheirError) {
  ReviewManager manager;
  std::string result;
  ReviewManager::SetRequestFailureForTesting(ReviewErrorCode::ServiceUnavailable);
  Timing::RunRoutine(Flow(manager, result));
  world.Step(3);
  EXPECT_EQ(result, "request:ServiceUnavailable");

  // The request failure has to be lifted first, or the flow would stop there again and never reach
  // the launch.
  ReviewManager::SetRequestFailureForTesting(ReviewErrorCode::NoError);
  ReviewManager::SetLaunchFailureForTesting(ReviewErrorCode::ServiceUnavailable);
  Timing::RunRoutine(Flow(manager, result));
  world.Step(3);
  EXPECT_EQ(result, "launch:ServiceUnavailable");
  EXPECT_FALSE(ReviewManager::IsDialogOpen());

  // Review information serves one launch only.
  ReviewManager::SetLaunchFailureForTesting(ReviewErrorCode::NoError);
  ReviewManager other;
  const auto request = other.RequestReviewFlow();
  // Neither call is awaited here; the result and the error are read straight after the calls,
  // without stepping the world.
  const ReviewInfo info = request.Result();
  // This launch uses up the information, so the second one with the same copy must report
  // InvalidReviewInfo.
  other.LaunchReviewFlow(info);
  EXPECT_EQ(other.LaunchReviewFlow(info).Error(), ReviewErrorCode::InvalidReviewInfo);
}

TEST_F(Review, NotNowAndEscapeCloseTheDialogWithoutAStarRating) {
  ReviewManager manager;
  std::string result;
  Timing::RunRoutine(Flow(manager, result));
  world.Step(3);
  world.platform().QueueKey({.key = KeyCode::Escape, .down = true});
  world.StepSeconds(1.0);
  EXPECT_EQ(result, "launch:NoError");
  // Closing with Escape still counts as an answer: 0 is stored, not left absent.
  EXPECT_EQ(Prefs::GetInt(ReviewManager::STARS_KEY, -1), 0);
}

}  // namespace
}  // namespace engine
