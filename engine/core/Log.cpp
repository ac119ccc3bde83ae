// Log backend: one spdlog logger writing to stderr, plus an in-memory capture.
#include "engine/core/Log.hpp"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace engine {
namespace {

struct LogState {
  std::shared_ptr<spdlog::logger> logger;
  LogLevel filter = LogLevel::Info;
  bool console = true;
  bool capturing = false;
  std::vector<LogEntry> captured;

  LogState() {
    logger = std::make_shared<spdlog::logger>("lotfill", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    logger->set_pattern("[%l] %v");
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
  if (level < s.filter) return;
  if (s.capturing) s.captured.push_back({level, std::string(text)});
  if (s.console) s.logger->log(ToSpd(level), "{}", text);
}

void Log::SetFilter(LogLevel level) { state().filter = level; }
LogLevel Log::filter() { return state().filter; }
void Log::SetConsoleOutput(bool enabled) { state().console = enabled; }

void Log::StartCapture() {
  state().capturing = true;
  state().captured.clear();
}
void Log::StopCapture() { state().capturing = false; }
const std::vector<LogEntry>& Log::Captured() { return state().captured; }
void Log::ClearCapture() { state().captured.clear(); }

bool Log::Contains(std::string_view text) { return Count(text) > 0; }

std::size_t Log::Count(std::string_view text) {
  std::size_t n = 0;
  for (const LogEntry& e : state().captured) {
    if (e.text.find(text) != std::string::npos) ++n;
  }
  return n;
}

}  // namespace engine
