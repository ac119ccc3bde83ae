// Level switches through the game's real flow, on the largest shipped level played again
// and again (a list of that one level):
// - BM_LevelSwitchWork: the work of one switch (content removed, pools emptied, memory
//   cleaned, game scene unloaded and built again, content spawned, queues filled): the
//   time of the frames the switch takes less the same number of idle frames, so the
//   designed fades and one-frame waits do not count. Target: 5 ms or less.
// - BM_ThousandLevelLoads: resident memory and live objects after 1,000 loads against
//   after the first. Target: growth below 1 MiB, and the object count back to its value.
#include "bench/LargestLevel.hpp"
#include "content/levels/LevelAssets.hpp"
#include "content/registry.hpp"

#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/Prefs.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Screen.hpp"
#include "engine/platform/headless/HeadlessPlatform.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/Orvel.hpp"
#include "game/core/events/LevelEvents.hpp"
#include "game/flow/LevelSystem.hpp"
#include "game/ui/LoadingWindow.hpp"
#include "game/ui/WindowSystem.hpp"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

namespace {

using OrvelGames::Systems::Orvel;
using Clock = std::chrono::steady_clock;

double ResidentMiB() {
  long pages = 0;
  long resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The game headless, in a data directory of its own, playing the largest level.
class Game {
 public:
  Game() : platform(1.0 / 60.0), engine(platform) {
    directory = std::filesystem::temp_directory_path() / ("lotfill-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(directory);
    engine::Application::SetPersistentDataPath(directory);
    engine::Prefs::Reload();
    engine::Log::SetConsoleOutput(false);
    engine::Application::SetHeadless(true);
    engine::Screen::SetSize(1080, 1920);
    content::RegisterAll();
    content::LevelAssets::UseLevel(bench::LargestShippedLevel());
    OrvelGames::Systems::EventSystem::EventManager::RegisterHandler<&Game::OnLoaded>(this);
    engine::SceneManager::LoadScene(content::kFirstScene);
    WaitForLoad();
  }
  ~Game() {
    OrvelGames::Systems::EventSystem::EventManager::UnregisterHandler<&Game::OnLoaded>(this);
    std::filesystem::remove_all(directory);
  }

  void OnLoaded(const OrvelGames::Systems::Levels::Events::LevelLoadedEvent&) { ++loads; }
  void Step() { engine.Step(platform.NextFrameDelta()); }

  // Steps until the next load has happened and the loading window is down; the frame count.
  int WaitForLoad() {
    const int target = loads + 1;
    int frames = 0;
    while (frames < 10000) {
      Step();
      ++frames;
      auto* windows = Orvel::FindRegisteredSystem<OrvelGames::Systems::Windows::WindowSystem>();
      auto* loading = windows == nullptr ? nullptr : windows->Get<OrvelGames::Systems::Windows::Loading::LoadingWindow>();
      if (loads >= target && loading != nullptr && !loading->IsVisible() && !loading->IsDisappearing()) break;
    }
    // The queues fill on the frame after the load.
    Step();
    return frames + 1;
  }
  int Switch() {
    Orvel::GetSystem<OrvelGames::Systems::Levels::LevelSystem>()->ConfigureAndLoadLevel();
    return WaitForLoad();
  }
  static std::size_t LiveObjects() {
    std::size_t live = 0;
    for (engine::GameObject* object : engine::Engine::Instance().AllObjects()) live += object->IsDestroyed() ? 0 : 1;
    return live;
  }

  engine::HeadlessPlatform platform;
  engine::Engine engine;
  int loads = 0;

 private:
  std::filesystem::path directory;
};

void BM_LevelSwitchWork(benchmark::State& state) {
  Game game;
  constexpr int IDLE_FRAMES = 60;
  double worst = 0.0;
  for (auto _ : state) {
    const auto idleStart = Clock::now();
    for (int i = 0; i < IDLE_FRAMES; ++i) game.Step();
    const double idleFrame = std::chrono::duration<double>(Clock::now() - idleStart).count() / IDLE_FRAMES;
    const auto start = Clock::now();
    const int frames = game.Switch();
    const double total = std::chrono::duration<double>(Clock::now() - start).count();
    const double work = std::max(0.0, total - frames * idleFrame);
    worst = std::max(worst, work);
    state.SetIterationTime(work);
  }
  state.counters["worst_ms"] = worst * 1000.0;
  state.SetLabel(bench::LargestShippedLevel().stem().string() + ", target <= 5 ms");
}
BENCHMARK(BM_LevelSwitchWork)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);

void BM_ThousandLevelLoads(benchmark::State& state) {
  for (auto _ : state) {
    Game game;
    game.Switch();  // the pools and caches a level fills exist from here on
    const double firstMiB = ResidentMiB();
    const std::size_t firstObjects = Game::LiveObjects();
    for (int load = 2; load <= 1000; ++load) game.Switch();
    state.counters["rss_growth_mib"] = ResidentMiB() - firstMiB;
    state.counters["objects_after_first"] = static_cast<double>(firstObjects);
    state.counters["objects_after_1000"] = static_cast<double>(Game::LiveObjects());
  }
  state.SetLabel("targets: growth < 1 MiB, objects back to the first load's count");
}
BENCHMARK(BM_ThousandLevelLoads)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
