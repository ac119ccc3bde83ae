// The desktop analytics sink and the process-wide sink slot.
#include "engine/services/Analytics.hpp"

#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"

#include <fmt/chrono.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <string>

namespace engine {
namespace {

// Built on first use, so reports work even during static initialisation. The slot is never null,
// because SetSink replaces null with a default sink.
std::unique_ptr<IAnalyticsSink>& Slot() {
  static std::unique_ptr<IAnalyticsSink> sink = std::make_unique<JsonLinesAnalyticsSink>();
  return sink;
}

// UTC, to the millisecond: 2026-12-24T21:05:00.123Z.
std::string UtcNow() {
  // Both parts come from a single clock reading; two readings could straddle a second and
  // disagree. Milliseconds are padded, so 7 prints as 007.
  const auto now = std::chrono::system_clock::now();
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  return fmt::format("{:%Y-%m-%dT%H:%M:%S}.{:03d}Z", std::chrono::floor<std::chrono::seconds>(now),
                     static_cast<int>(millis));
}

}  // namespace

void JsonLinesAnalyticsSink::Report(std::string_view event, int level) {
  const std::filesystem::path file =
      fixedFile.empty() ? Application::persistentDataPath() / FILE_NAME : fixedFile;
  const nlohmann::json line = {{"event", event}, {"level", level}, {"time", UtcNow()}};
  // A directory failure is not handled here because it shows up when the file fails to open.
  std::error_code ignored;
  std::filesystem::create_directories(file.parent_path(), ignored);
  std::ofstream out(file, std::ios::app | std::ios::binary);
  out << line.dump() << '\n';
  // Flushing before the check brings buffered write errors to light while they can still be
  // logged.
  out.flush();
  if (!out && !failureReported) {
    failureReported = true;
    Log::Warning("Analytics: cannot append to '{}'; level reports are not recorded", file.string());
  }
}

IAnalyticsSink& Analytics::Sink() { return *Slot(); }

void Analytics::SetSink(std::unique_ptr<IAnalyticsSink> sink) {
  // The previous sink is destroyed here, so a reference obtained from Sink() must not be kept
  // across this call.
  Slot() = sink != nullptr ? std::move(sink) : std::make_unique<JsonLinesAnalyticsSink>();
}

}  // namespace engine
