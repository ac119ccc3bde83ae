// RemoteConfigurationSystem: TryGetJson's fall-backs and the rate-us level from the files.
#include "game/flow/RemoteConfigurationSystem.hpp"

#include "engine/core/GameObject.hpp"
#include "game/core/Orvel.hpp"
#include "tests/support/World.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace OrvelGames::Systems::Publishing::RemoteConfig {
namespace {

TEST(RemoteConfiguration, TryGetJsonFallsBackOnMissingEmptyOrMalformedText) {
  struct Case {
    const char* json;
    int expected;
  };
  for (const Case& c : {Case{"", 9}, Case{"{", 9}, Case{"\"3\"", 9}, Case{"[3]", 9}, Case{"null", 9}, Case{"4", 4}}) {
    EXPECT_EQ(RemoteConfigurationSystem::TryGetJson<int>(c.json, 9), c.expected) << c.json;
  }
  EXPECT_EQ(RemoteConfigurationSystem::TryGetJson<std::string>("\"hi\"", "none"), "hi");
}

TEST(RemoteConfiguration, RateUsLevelComesFromTheDefaultsUnlessTheDataDirectoryOverridesIt) {
  engine::testing::World world;
  engine::GameObject::Create("Orvel")->AddComponent<Orvel>();
  const auto defaults = world.dataDir() / "RemoteConfig.json";
  std::ofstream(defaults) << R"({"RateUsLevel": 4})";
  std::ofstream(world.dataDir() / "remote_config.json") << R"({"RateUsLevel": "six"})";
  auto* system = engine::GameObject::Create("RemoteConfigurationSystem")->AddComponent<RemoteConfigurationSystem>();
  // Awake ran before the field was set: start it again as a scene would, with the file.
  EXPECT_EQ(system->RateUsLevel(), 2);
  system->defaultsFile = defaults;
  system->Initialize();
  EXPECT_EQ(system->RateUsLevel(), 2);  // the override's text is no number: the default holds
  std::ofstream(world.dataDir() / "remote_config.json") << R"({"RateUsLevel": 6})";
  system->Initialize();
  EXPECT_EQ(system->RateUsLevel(), 6);
}

}  // namespace
}  // namespace OrvelGames::Systems::Publishing::RemoteConfig
