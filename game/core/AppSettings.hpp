// AppSettings: the application-wide settings asset (quality level, save format, log filter),
// authored as JSON:
//   {"qualityLevel": "High", "saveFormat": "JSON", "engineLogType": "Info"}
#pragma once

#include <cstdint>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Log.hpp"
#include "game/persistence/SaveFormat.hpp"

namespace OrvelGames::Systems::App {

enum class AppQuality : std::int32_t { Low = 0, Medium = 1, High = 2 };

// "Low", "Medium" or "High".
std::string_view ToString(AppQuality quality);

class AppSettings {
 public:
  AppQuality QualityLevel() const { return qualityLevel; }
  Systems::SaveFormat SaveFormat() const { return saveFormat; }
  engine::LogLevel EngineLogType() const { return engineLogType; }
  // Also applies the filter to the engine's log at once.
  void SetEngineLogType(engine::LogLevel value);

  // Every field is optional. Throws std::runtime_error naming an unknown field, or a field
  // with an unknown value ("saveFormat": "Binary" or "JSON"; "engineLogType": "Info", "Warning",
  // "Error" or "None").
  static AppSettings FromJson(const nlohmann::json& document);

 private:
  AppQuality qualityLevel = AppQuality::High;
  Systems::SaveFormat saveFormat = Systems::SaveFormat::JSON;
  engine::LogLevel engineLogType = engine::LogLevel::Info;  // lets every line through
};

}  // namespace OrvelGames::Systems::App
