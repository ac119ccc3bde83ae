// Analytics: the publisher's level reports (started, completed, failed, each with its level
// number) behind one sink interface, so that a vendor's SDK can take the place of the
// desktop sink without the game changing. The desktop sink appends JSON lines to
// "analytics.jsonl" in the persistent data directory.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

namespace engine {

class IAnalyticsSink {
 public:
  virtual ~IAnalyticsSink() = default;
  // event is "level_started", "level_completed" or "level_failed".
  virtual void Report(std::string_view event, int level) = 0;
};

// One line per report: {"event":"level_started","level":3,"time":"2026-12-24T21:05:00.123Z"}.
// A file that cannot be written is reported once in the log; reports go on being tried.
class JsonLinesAnalyticsSink final : public IAnalyticsSink {
 public:
  static constexpr std::string_view FILE_NAME = "analytics.jsonl";

  // The file under the persistent data directory, resolved at each report (tests and the
  // --data-dir option may change the directory after start-up).
  JsonLinesAnalyticsSink() = default;
  explicit JsonLinesAnalyticsSink(std::filesystem::path file) : fixedFile(std::move(file)) {}

  void Report(std::string_view event, int level) override;

 private:
  std::filesystem::path fixedFile;
  bool failureReported = false;
};

class Analytics {
 public:
  static void LevelStarted(int level) { Sink().Report("level_started", level); }
  static void LevelCompleted(int level) { Sink().Report("level_completed", level); }
  static void LevelFailed(int level) { Sink().Report("level_failed", level); }

  // The JSON-lines sink until another is set; null restores it.
  static IAnalyticsSink& Sink();
  static void SetSink(std::unique_ptr<IAnalyticsSink> sink);
};

}  // namespace engine
