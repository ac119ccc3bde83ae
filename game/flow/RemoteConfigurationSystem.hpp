// RemoteConfigurationSystem: the values the publisher's remote configuration may tune; here
// the level at which the rate-us request starts.
#pragma once

#include "game/core/BaseSystem.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <string>

namespace OrvelGames::Systems::Publishing::RemoteConfig {

class RemoteConfigurationSystem : public BaseSystem<RemoteConfigurationSystem> {
 public:
  // The shipped default values (set by the first scene); the data directory's
  // "remote_config.json" overrides them.
  std::filesystem::path defaultsFile;

  std::int32_t RateUsLevel() const { return rateUsLevel; }
  void SetRateUsLevel(std::int32_t value) { rateUsLevel = value; }

  // defaultValue for a missing or empty text, or one that does not parse into a T.
  template <class T>
  static T TryGetJson(const std::string& json, T defaultValue) {
    if (json.empty()) return defaultValue;
    try {
      return nlohmann::json::parse(json).get<T>();
    } catch (const nlohmann::json::exception&) {
      return defaultValue;
    }
  }

  void Initialize() override;

 private:
  std::int32_t rateUsLevel = 2;
};

}  // namespace OrvelGames::Systems::Publishing::RemoteConfig
