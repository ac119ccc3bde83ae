// World: a real engine on the headless platform for tests, with a temporary data directory
// (removed afterwards) and the log captured.
#pragma once

#include "engine/core/Engine.hpp"
#include "engine/platform/headless/HeadlessPlatform.hpp"

#include <filesystem>
#include <functional>
#include <memory>

namespace engine::testing {

struct WorldOptions {
  double fps = 60.0;
  // Keep the data directory of an earlier World (a "restart" of the game).
  std::filesystem::path dataDir;
};

class World {
 public:
  explicit World(WorldOptions options = {});
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  ~World();

  Engine& engine() { return *engineInstance; }
  HeadlessPlatform& platform() { return platformInstance; }
  const std::filesystem::path& dataDir() const { return directory; }
  // Keep the data directory when this World ends (for a following World).
  void KeepDataDir() { ownsDirectory = false; }

  void Step(int frames = 1);
  void StepSeconds(double seconds);
  // Steps until the predicate holds; false if it did not within maxFrames.
  bool StepUntil(const std::function<bool()>& predicate, int maxFrames = 10000);

 private:
  std::filesystem::path directory;
  bool ownsDirectory = true;
  HeadlessPlatform platformInstance;
  std::unique_ptr<Engine> engineInstance;
};

}  // namespace engine::testing
