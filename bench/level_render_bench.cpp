// level_render_bench: one whole frame of the game in a hidden window of the default size
// (540 × 960) — a generated 10 × 12 level with obstacles and a queue of vehicles under every
// column, built from the game's own templates (at each quality's mesh detail) and drawn by the
// render system — per quality level, each chosen as a player would. Reports the frame's time
// (simulation, draw lists, device and present), frames per second (targets on a software
// renderer: 60 at the level the device chose, 30 at Medium), draw calls (budget: 50 for the
// board and every vehicle), triangles, and resolves and presents per frame (at most one
// each), at rest and with one vehicle moving (only its shadow drawn anew each frame, over the
// others' kept map), with the casters drawn into shadow maps. Then the largest shipped level played
// from its replay for 600 frames per quality, moves and all: fps, draw calls and triangles
// per frame over the run. Then the generated frame with 3 and with all 30 vehicles' bodies
// bent anew every frame, as round a corner, at the level the device chose: what moving
// vehicles add. The machine's load average is printed first, since a software renderer
// shares the cores. Needs a display (xvfb-run works).
#include "bench/CornerShape.hpp"
#include "bench/LargestLevel.hpp"

#include "content/levels/LevelFile.hpp"
#include "content/levels/LevelList.hpp"
#include "content/levels/Replay.hpp"
#include "content/scenes/LevelRun.hpp"

#include "game/vehicles/VehicleRenderer.hpp"

#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/Transform.hpp"
#include "engine/deform/SplineMeshDeformer.hpp"
#include "engine/platform/sdl/SdlPlatform.hpp"
#include "engine/render/RenderSystem.hpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kDrawCallBudget = 50;

content::LevelFile Board() {
  content::LevelFile level;
  level.id = "bench";
  level.width = 10;
  level.height = 12;
  level.grid.assign(12, std::string(10, '.'));
  level.grid[3][2] = '#';
  level.grid[7][7] = '#';
  level.grid[10][5] = '#';
  level.queues.assign(10, {3, 2, 1});
  return level;
}

struct Fixture {
  std::unique_ptr<engine::SdlPlatform> platform;
  std::unique_ptr<engine::Engine> engine;
};

Fixture* fixture = nullptr;
std::string chosenByDevice;  // the quality level in use before the benchmarks choose
engine::MeshDetail boardDetail = engine::MeshDetail::Full;  // of the meshes the board was built with

void Step() {
  // A fixed delta keeps the simulation's share of the frame the same in every run.
  fixture->engine->Step(1.0 / 60.0);
}

// Builds the generated board anew, its meshes at the mesh detail of the quality in use.
void BuildBoard() {
  content::StartLevel(Board(), Step);
  for (int i = 0; i < 120; ++i) Step();  // the queues slide in and settle
  boardDetail = fixture->engine->Get<engine::RenderSystem>().quality().Current().meshDetail;
}

// Meshes are chosen when a board is built: one built at another quality's detail is built again.
void BoardAtCurrentDetail() {
  if (fixture->engine->Get<engine::RenderSystem>().quality().Current().meshDetail != boardDetail) BuildBoard();
}

std::string ChooseQuality(benchmark::State& state) {
  engine::RenderSystem& render = fixture->engine->Get<engine::RenderSystem>();
  const std::string name = render.quality().Levels()[static_cast<std::size_t>(state.range(0))].name;
  render.quality().Choose(name);
  return name + (name == chosenByDevice ? " (the device's choice)" : "");
}

// Arg 0: the quality's index; arg 1: 1 to move one vehicle a little every frame.
void BM_LevelFrame(benchmark::State& state) {
  engine::RenderSystem& render = fixture->engine->Get<engine::RenderSystem>();
  const bool moving = state.range(1) != 0;
  state.SetLabel(ChooseQuality(state) + (moving ? ", a vehicle moving" : ", at rest"));
  BoardAtCurrentDetail();
  engine::Transform* mover = nullptr;
  glm::vec3 rest{0.0f};
  OrvelGames::Vehicle::VehicleRenderer* vehicle = nullptr;
  if (moving) {
    vehicle = engine::FindObjectOfType<OrvelGames::Vehicle::VehicleRenderer>();
    if (vehicle == nullptr) return state.SkipWithError("no vehicle to move");
    vehicle->SetEnabled(false);  // its follow of its block would undo the move
    mover = &vehicle->gameObject().transform();
    rest = mover->position();
  }
  for (int i = 0; i < 3; ++i) Step();  // the device applies the level and warms its buffers
  int frame = 0;
  for (auto _ : state) {
    if (mover != nullptr) mover->SetPosition(rest + glm::vec3(0.0f, 0.0f, 0.02f * static_cast<float>(++frame % 2)));
    Step();
    fixture->platform->device().Finish();
  }
  if (mover != nullptr) {
    mover->SetPosition(rest);
    vehicle->SetEnabled(true);
  }
  const engine::RenderStats& stats = render.FrameStats();
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["shadow_draw_calls"] = stats.shadowDrawCalls;
  state.counters["shadow_maps_kept"] = stats.shadowMapsKept;
  state.counters["shadow_casters"] = stats.shadowCasters;
  state.counters["edge_filter"] = fixture->platform->device().EdgeFilterOn();
  state.counters["items"] = stats.items;
  state.counters["triangles"] = static_cast<double>(stats.triangles);
  state.counters["resolves"] = stats.resolves;
  state.counters["presents"] = stats.presents;
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["msaa"] = fixture->platform->device().MsaaSamples();
  if (stats.drawCalls > kDrawCallBudget)
    state.SkipWithError(("draw calls " + std::to_string(stats.drawCalls) + " exceed the budget of " +
                         std::to_string(kDrawCallBudget)).c_str());
}
BENCHMARK(BM_LevelFrame)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();


void BM_LevelFrameBending(benchmark::State& state) {
  engine::RenderSystem& render = fixture->engine->Get<engine::RenderSystem>();
  render.quality().Choose(chosenByDevice);
  BoardAtCurrentDetail();
  const auto count = static_cast<std::size_t>(state.range(0));
  state.SetLabel(chosenByDevice + ", " + std::to_string(count) + " bodies bending");
  // The bodies' own follow of their blocks is off: the benchmark bends them instead.
  struct Bending {
    engine::Spline* spline;
    std::vector<glm::vec3> shapes[2];
  };
  std::vector<Bending> bodies;
  for (engine::SplineMeshDeformer* deformer : engine::FindObjectsOfType<engine::SplineMeshDeformer>()) {
    if (bodies.size() == count) break;
    if (auto* follow = deformer->GetComponentInParent<OrvelGames::Vehicle::VehicleRenderer>()) follow->SetEnabled(false);
    engine::Spline* spline = deformer->spline.Get();
    const std::vector<glm::vec3> rest = spline->GetPoints(engine::SplineSpace::Local);
    bodies.push_back({spline, {bench::CornerShape(rest, 1.2f), bench::CornerShape(rest, 1.25f)}});
  }
  int shape = 0;
  for (int i = 0; i < 3; ++i) Step();
  for (auto _ : state) {
    shape = 1 - shape;
    for (Bending& body : bodies) {
      body.spline->SetPoints(body.shapes[shape], engine::SplineSpace::Local);
      body.spline->Rebuild(true);
    }
    Step();
    fixture->platform->device().Finish();
  }
  const engine::RenderStats& stats = render.FrameStats();
  state.counters["bodies"] = static_cast<double>(bodies.size());
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LevelFrameBending)->Arg(3)->Arg(30)->Unit(benchmark::kMillisecond)->UseRealTime();

// The largest shipped level played from its replay: each iteration is a run of kPlayFrames.
constexpr std::int64_t kPlayFrames = 600;

void BM_LevelPlay(benchmark::State& state) {
  engine::RenderSystem& render = fixture->engine->Get<engine::RenderSystem>();
  const std::filesystem::path file = bench::LargestShippedLevel();
  const content::LevelFile level = content::LevelFile::Read(file);
  const content::Replay replay = content::Replay::Read(content::LevelList::ReplayPathOf(file));
  state.SetLabel(ChooseQuality(state) + ", level " + level.id + " played");
  double frames = 0, drawCalls = 0, triangles = 0, keptMaps = 0, casters = 0;
  for (auto _ : state) {
    content::PlayLevel(level, replay, [&] {
      Step();
      const engine::RenderStats& stats = render.FrameStats();
      frames += 1;
      drawCalls += stats.drawCalls;
      triangles += static_cast<double>(stats.triangles);
      keptMaps += stats.shadowMapsKept;
      casters += stats.shadowCasters;
    }, kPlayFrames);
    fixture->platform->device().Finish();
  }
  state.counters["frames"] = frames;
  state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  state.counters["draw_calls"] = drawCalls / frames;
  state.counters["triangles"] = triangles / frames;
  state.counters["shadow_maps_kept"] = keptMaps / frames;
  state.counters["shadow_casters"] = casters / frames;
}
BENCHMARK(BM_LevelPlay)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (std::getenv("DISPLAY") == nullptr) {
    std::printf("level_render_bench: skipped, no display (run it under xvfb-run)\n");
    return 0;
  }
  engine::Log::SetConsoleOutput(false);
  setenv("SDL_AUDIODRIVER", "dummy", 0);  // the frame plays no sound; a silent device is enough
  std::string error;
  Fixture f;
  f.platform = engine::SdlPlatform::Create(
      {.window = {.title = "level_render_bench", .size = {540, 960}, .hidden = true, .resizable = false,
                  .vsync = false}},
      &error);
  if (!f.platform) {
    std::printf("level_render_bench: skipped, %s\n", error.c_str());
    return 0;
  }
  f.engine = std::make_unique<engine::Engine>(*f.platform);
  f.platform->Attach(*f.engine);
  fixture = &f;
  engine::Application::SetTargetFrameRate(-1);  // no pacing: the frame's own cost
  BuildBoard();
  chosenByDevice = f.engine->Get<engine::RenderSystem>().quality().Current().name;
  double load[3] = {0, 0, 0};
  getloadavg(load, 3);
  std::printf("level_render_bench: %s, %d x %d drawable, quality %s chosen for it; load average %.1f %.1f %.1f on %u cores\n",
              f.platform->device().DriverName().c_str(), f.platform->window().DrawableSize().x,
              f.platform->window().DrawableSize().y, chosenByDevice.c_str(), load[0], load[1], load[2],
              std::thread::hardware_concurrency());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fixture = nullptr;
  return 0;
}
