// AppSystem: applies the application-wide settings first thing at start-up (frame rate, log
// filter, quality, tween capacity, screen kept awake) and offers the memory clean-up run between levels.
#pragma once

#include <cstddef>
#include <optional>

#include "engine/routine/Routine.hpp"
#include "game/core/AppSettings.hpp"
#include "game/core/BaseSystem.hpp"

namespace OrvelGames::Systems::App {

class AppSystem : public BaseSystem<AppSystem> {
 public:
  static constexpr int ExecutionOrder = -999;

  // The settings asset the scene gives; without one the defaults apply.
  AppSettings* appSettings = nullptr;

  AppQuality QualityLevel() const { return settings().QualityLevel(); }
  Systems::SaveFormat SaveDataFormat() const { return settings().SaveFormat(); }

  // The given frame rate, or DefaultFrameRate for this device.
  void SetFrameRate(std::optional<int> targetRate = std::nullopt);
  // 30 on a single-core device whose screen is at most 600 pixels wide, else 60.
  static int DefaultFrameRate(int processorCount, int screenWidth);
  // Selects the engine quality level named like QualityLevel().
  void SetQuality();

  // What the last CleanMemory released.
  struct MemoryCleanReport {
    std::size_t pooledClones = 0;
    std::size_t meshes = 0;
    std::size_t textures = 0;
  };

  // A routine for between levels: destroys the pooled clones waiting for reuse, and once
  // they are gone (at the end of the frame) releases the shared meshes and the textures
  // that nothing references any more.
  engine::Routine CleanMemory();
  const MemoryCleanReport& LastMemoryClean() const { return lastClean; }

  void Initialize() override;

 private:
  const AppSettings& settings() const;

  MemoryCleanReport lastClean;
};

}  // namespace OrvelGames::Systems::App
