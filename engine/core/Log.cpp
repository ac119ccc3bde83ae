// Log backend: one spdlog logger writing to stderr, one to the rotating log file when open,
// plus an in-memory capture.
#include "engine/core/Log.hpp"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace engine {
namespace {

// Holds the one shared logging state, built on first use, that the Log methods read and change.
// Write passes a line through the level filter first, then hands it to the capture, the console
// and the file, each of which is switched on or off by itself. Contains and Count search only what
// was captured.
struct LogState {
  std::shared_ptr<spdlog::logger> logger;
  std::shared_ptr<spdlog::logger> file;
  LogLevel filter = LogLevel::Info;
  bool console = true;
  bool capturing = false;
  std::vector<LogEntry> captured;

  LogState() {
    logger = std::make_shared<spdlog::logger>("lotfill", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    logger->set_pattern("[%l] %v");
    // spdlog's own level lets everything through, so the filter in Write alone decides.
    logger->set_level(spdlog::level::trace);
  }
};

LogState& state() {
  static LogState s;
  return s;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return spdlog::level::info;
    case LogLevel::Warning:
      return spdlog::level::warn;
    case LogLevel::Error:
      return spdlog::level::err;
    case LogLevel::None:
      break;
  }
  return spdlog::level::off;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = state();
  // With the filter at Warning (1), Info (0) is dropped while Warning and Error (2) pass.
  if (level < s.filter) return;
  if (s.capturing) s.captured.push_back({level, std::string(text)});
  // The text goes in as an argument, so braces in it are not read as a format.
  if (s.console) s.logger->log(ToSpd(level), "{}", text);
  if (s.file) s.file->log(ToSpd(level), "{}", text);
}

bool Log::OpenFile(const std::filesystem::path& file, std::size_t maxBytes, std::size_t backups,
                   std::string& error) {
  // The old file is released before the new one opens, which matters when both are the same path.
  // If opening then fails, no file is in use.
  CloseFile();
  try {
    auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(file.string(), maxBytes, backups);
    auto logger = std::make_shared<spdlog::logger>("lotfill-file", std::move(sink));
    logger->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
    logger->set_level(spdlog::level::trace);
    // Every line reaches the disk at once, so a crash leaves the lines that led to it.
    logger->flush_on(spdlog::level::trace);
    state().file = std::move(logger);
  } catch (const spdlog::spdlog_ex& e) {
    error = e.what();
    return false;
  }
  return true;
}

void Log::CloseFile() { state().file.reset(); }

void Log::SetFilter(LogLevel level) { state().filter = level; }
LogLevel Log::filter() { return state().filter; }
void Log::SetConsoleOutput(bool enabled) { state().console = enabled; }

void Log::StartCapture() {
  state().capturing = true;
  state().captured.clear();
}
// The captured lines stay readable until ClearCapture or the next StartCapture.
void Log::StopCapture() { state().capturing = false; }
const std::vector<LogEntry>& Log::Captured() { return state().captured; }
void Log::ClearCapture() { state().captured.clear(); }

bool Log::Contains(std::string_view text) { return Count(text) > 0; }

// Counts lines, not occurrences: a line holding the text twice adds one, and an empty text matches
// every captured line.
std::size_t Log::Count(std::string_view text) {
  std::size_t n = 0;
  for (const LogEntry& e : state().captured) {
    if (e.text.find(text) != std::string::npos) ++n;
  }
  return n;
}

}  // namespace engine
