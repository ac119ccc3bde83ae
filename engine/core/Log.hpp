// Log: information, warning and error lines through spdlog, with a runtime level filter and
// a capture sink that tests (and the headless runner) can read back, and an optional rotating
// log file.
#pragma once

#include <fmt/format.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2, None = 3 };

struct LogEntry {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Write(LogLevel level, std::string_view text);

  template <class... Args>
  static void Info(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
  }
  template <class... Args>
  static void Warning(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
  }
  template <class... Args>
  static void Error(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
  }

  // Lines below `level` are dropped (not printed, not captured).
  static void SetFilter(LogLevel level);
  static LogLevel filter();
  // Whether lines go to the console (stderr); captured lines are kept either way.
  static void SetConsoleOutput(bool enabled);
  // Also writes every line, with its time, to `file` (its folder is created). Past `maxBytes`
  // the file rotates: "name.log" becomes "name.1.log" and so on, keeping `backups` old ones.
  // False with `error` set when the file cannot be opened; the console goes on either way.
  static bool OpenFile(const std::filesystem::path& file, std::size_t maxBytes, std::size_t backups,
                       std::string& error);
  static void CloseFile();

  static void StartCapture();
  static void StopCapture();
  static const std::vector<LogEntry>& Captured();
  static void ClearCapture();
  // True when a captured line contains `text`.
  static bool Contains(std::string_view text);
  static std::size_t Count(std::string_view text);
};

}  // namespace engine
