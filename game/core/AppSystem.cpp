// Start-up settings of the application.
#include "game/core/AppSystem.hpp"

#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Screen.hpp"
#include "engine/pool/ObjectPool.hpp"
#include "engine/render/MeshCache.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/tween/Tweens.hpp"

namespace OrvelGames::Systems::App {

// Applies the settings to the engine when the system initialises, and frees pooled and cached
// resources on request. Settings are read through settings(), which gives the assigned asset or
// one shared set of defaults, so appSettings must be set before Initialize for its values to count
// at start-up.
const AppSettings& AppSystem::settings() const {
  static const AppSettings defaults;
  return appSettings != nullptr ? *appSettings : defaults;
}

void AppSystem::SetFrameRate(std::optional<int> targetRate) {
  engine::Application::SetTargetFrameRate(targetRate.value_or(
      DefaultFrameRate(engine::Application::processorCount(), engine::Screen::width())));
}

// Both conditions must hold for 30: one core at 600 pixels gives 30, while one core at 601 or two
// cores at 480 give 60.
int AppSystem::DefaultFrameRate(int processorCount, int screenWidth) {
  return processorCount == 1 && screenWidth <= 600 ? 30 : 60;
}

void AppSystem::SetQuality() {
  const std::string_view name = ToString(QualityLevel());
  if (!engine::Engine::Instance().Get<engine::RenderSystem>().quality().SetQualityLevel(name)) {
    engine::Log::Warning("AppSystem: no quality level is named {}", name);
  }
}

engine::Routine AppSystem::CleanMemory() {
  MemoryCleanReport report;
  report.pooledClones = engine::ObjectPool::Instance().Clear();
  co_await engine::NextFrame{};
  report.meshes = engine::MeshCache::Instance().ReleaseUnused();
  report.textures = engine::Engine::Instance().Get<engine::RenderSystem>().textures().RemoveUnused();
  // Stored after the last step, so LastMemoryClean keeps the previous run's counts while a
  // clean-up is still waiting for its frame.
  lastClean = report;
}

void AppSystem::Initialize() {
  BaseSystem<AppSystem>::Initialize();
  SetFrameRate();
  SetQuality();
  engine::Log::SetFilter(settings().EngineLogType());
  engine::Tweens::SetTweensCapacity(250, 100);
  engine::Application::SetScreenNeverSleeps(true);
}

}  // namespace OrvelGames::Systems::App
