// Remote values, read once when the system starts.
#include "game/flow/RemoteConfigurationSystem.hpp"

#include "engine/services/RemoteConfig.hpp"

namespace OrvelGames::Systems::Publishing::RemoteConfig {

void RemoteConfigurationSystem::Initialize() {
  BaseSystem::Initialize();
  engine::RemoteConfig::Load(defaultsFile);
  rateUsLevel = TryGetJson<std::int32_t>(engine::RemoteConfig::GetJson("RateUsLevel"), rateUsLevel);
}

}  // namespace OrvelGames::Systems::Publishing::RemoteConfig
