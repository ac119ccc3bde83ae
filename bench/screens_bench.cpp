// screens_bench: one whole frame of the in-game screen in a hidden 540 × 960 window — the
// shipped first level on its board with the level label, the restart and settings buttons
// over it, reached through the title and the hand as a player reaches it — per quality
// level. Reports the frame's time (simulation, draw lists, device and present) and its draw
// calls. Needs a display (xvfb-run works).
#include "content/registry.hpp"
#include "content/scenes/FirstScene.hpp"

#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/platform/sdl/SdlPlatform.hpp"
#include "engine/render/RenderSystem.hpp"
#include "game/core/Orvel.hpp"
#include "game/ui/GamePlayWindow.hpp"
#include "game/ui/WindowSystem.hpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

struct Fixture {
  std::unique_ptr<engine::SdlPlatform> platform;
  std::unique_ptr<engine::Engine> engine;
};

Fixture* fixture = nullptr;

void Step() { fixture->engine->Step(1.0 / 60.0); }

bool InGame() {
  auto* windows = OrvelGames::Systems::Orvel::FindRegisteredSystem<OrvelGames::Systems::Windows::WindowSystem>();
  return windows != nullptr && windows->IsVisible<OrvelGames::UI::GamePlayWindow>();
}

void BM_InGameFrame(benchmark::State& state) {
  engine::RenderSystem& render = fixture->engine->Get<engine::RenderSystem>();
  render.quality().SetQualityLevel(static_cast<int>(state.range(0)));
  state.SetLabel(render.quality().Current().name);
  for (int i = 0; i < 3; ++i) Step();
  for (auto _ : state) {
    Step();
    fixture->platform->device().Finish();
  }
  const engine::RenderStats& stats = render.FrameStats();
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["items"] = stats.items;
}
BENCHMARK(BM_InGameFrame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (std::getenv("DISPLAY") == nullptr) {
    std::printf("screens_bench: skipped, no display (run it under xvfb-run)\n");
    return 0;
  }
  engine::Log::SetConsoleOutput(false);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "lotfill-screens-bench";
  std::filesystem::remove_all(data);
  engine::Application::SetPersistentDataPath(data);
  std::string error;
  Fixture f;
  f.platform = engine::SdlPlatform::Create(
      {.window = {.title = "screens_bench", .size = {540, 960}, .hidden = true, .resizable = false, .vsync = false}},
      &error);
  if (!f.platform) {
    std::printf("screens_bench: skipped, %s\n", error.c_str());
    return 0;
  }
  f.engine = std::make_unique<engine::Engine>(*f.platform);
  f.platform->Attach(*f.engine);
  fixture = &f;
  content::SetFirstSceneOptions({.preview = "game"});
  content::RegisterAll();
  engine::SceneManager::LoadScene(content::kFirstScene);
  for (int i = 0; i < 1200 && !InGame(); ++i) Step();
  engine::Application::SetTargetFrameRate(-1);  // no pacing: the frame's own cost
  for (int i = 0; i < 60; ++i) Step();
  std::printf("screens_bench: %s, %s, %d x %d drawable\n", InGame() ? "in game" : "NOT in game",
              f.platform->device().DriverName().c_str(), f.platform->window().DrawableSize().x,
              f.platform->window().DrawableSize().y);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fixture = nullptr;
  std::filesystem::remove_all(data);
  return 0;
}
