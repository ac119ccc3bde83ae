// render_bench: one frame of a full board — 10 × 12 road tiles, obstacles, about thirty
// vehicles of one to four boxes with cabins and wheels, queues below — at 1080 × 1920
// off-screen, per quality level. Reports draw calls per frame (budget: 50). Needs a
// display (xvfb-run works); set LOTFILL_BENCH_SCREENSHOTS=<dir> to save each level's frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include "engine/platform/sdl/GlRenderDevice.hpp"
#include "engine/platform/sdl/SdlWindow.hpp"
#include "engine/render/Screenshot.hpp"

namespace {

using namespace engine;

constexpr glm::ivec2 kFrame{1080, 1920};
constexpr int kColumns = 10;
constexpr int kRows = 12;
// Upper limit for the draw calls of one frame: exactly 50 still passes, 51 makes the run an error.
constexpr int kDrawCallBudget = 50;

// CreateMeshes fills these ids by position and they all share one type, so the compiler won't
// notice two swapped entries. Keep this order and the order of its initialisers the same.
struct BoardMeshes {
  MeshId tile, ground, block, cone, body, cabin, bonnet, wheel, barrier;
};

// Sizes assume cells one unit apart: a 0.94 tile leaves a 0.06 gap to its neighbour, and a body
// 0.96 long leaves 0.04 between the boxes of one vehicle.
BoardMeshes CreateMeshes(RenderDevice& device) {
  return {
      device.CreateMesh(Mesh::RoundedBox({.size = {0.94f, 0.16f, 0.94f}, .radius = 0.06f, .segments = 2})),
      device.CreateMesh(Mesh::Plane({60, 60})),
      device.CreateMesh(Mesh::RoundedBox({.size = {0.9f, 0.7f, 0.9f}, .radius = 0.14f, .segments = 3})),
      device.CreateMesh(Mesh::Cylinder({.bottomRadius = 0.22f, .topRadius = 0.04f, .height = 0.5f, .segments = 16})),
      device.CreateMesh(Mesh::RoundedBox({.size = {0.78f, 0.36f, 0.96f}, .radius = 0.12f, .segments = 3})),
      device.CreateMesh(Mesh::RoundedBox({.size = {0.62f, 0.26f, 0.5f}, .radius = 0.09f, .segments = 3})),
      device.CreateMesh(Mesh::Wedge({.size = {0.7f, 0.14f, 0.3f}, .frontHeight = 0.2f})),
      device.CreateMesh(Mesh::Cylinder({.bottomRadius = 0.13f, .topRadius = 0.13f, .height = 0.1f, .segments = 16})),
      device.CreateMesh(Mesh::RoundedBox({.size = {0.9f, 0.08f, 0.08f}, .radius = 0.03f, .segments = 1})),
  };
}

// Cell centre in world space: columns along +X, row 0 nearest the camera, rows going to -Z.
glm::vec3 Cell(int column, int row) {
  // The grid is centred on the origin: column 0 gives x = -4.5 and column 9 gives 4.5, row 0 gives
  // z = 5.5 and row 11 gives -5.5. Row -1 is valid too and gives z = 6.5, where the queues start.
  return {column - (kColumns - 1) * 0.5f, 0.0f, (kRows - 1) * 0.5f - row};
}

// Rotates first and translates second, so the object turns about its own vertical axis and stays
// at p. A yaw of 90 turns -Z towards -X.
glm::mat4 At(const glm::vec3& p, float yawDegrees = 0.0f) {
  return glm::rotate(glm::translate(glm::mat4(1.0f), p), glm::radians(yawDegrees), {0, 1, 0});
}

// A vehicle of `length` cells whose head is at `head`, heading along -Z (up the board)
// turned by `yaw`.
void AddVehicle(DrawList& list, const BoardMeshes& m, const glm::vec3& head, int length, float yaw,
                const Color& paint) {
  const Material body("Paint", paint);
  const Material glass("Cabin", Color::Lerp(paint, Color::White(), 0.55f));
  const Material tyre("Tyre", Color::FromBytes(60, 64, 80));
  // Every part is placed relative to this matrix, so one yaw at the head swings the whole vehicle.
  const glm::mat4 root = At(head, yaw);
  for (int i = 0; i < length; ++i) {
    // Boxes trail behind the head along local +Z, one cell each. With length 4, yaw 90 and the
    // head in column 4, they cover columns 4 to 7. Each box brings two wheels, so a vehicle adds 3
    // * length + 2 items to the list.
    const glm::mat4 segment = glm::translate(root, {0, 0.3f, i * 1.0f});
    list.Add(m.body, segment, body);
    for (const float side : {-0.4f, 0.4f})
      list.Add(m.wheel, glm::rotate(glm::translate(segment, {side, -0.12f, 0}), glm::radians(90.0f), {0, 0, 1}), tyre);
  }
  list.Add(m.cabin, glm::translate(root, {0, 0.6f, 0.12f}), glass);
  list.Add(m.bonnet, glm::rotate(glm::translate(root, {0, 0.53f, -0.3f}), glm::radians(180.0f), {0, 1, 0}), body);
}

// Builds the same list on each call, with no randomness, so quality levels are compared on equal
// work. It holds 385 items: ground, 120 tiles, 3 blocks, 3 cones, 10 barriers and 31 vehicles made
// of 62 boxes. Staying within the draw call budget therefore depends on far fewer calls than
// items.
DrawList BoardScene(const BoardMeshes& m) {
  DrawList list;
  // The cast matters: 1080 / 1920 in integers would be 0, not 0.5625.
  const float aspect = static_cast<float>(kFrame.x) / kFrame.y;
  list.view = glm::lookAt(glm::vec3(0, 23, 11.0f), glm::vec3(0, 0, 2.2f), glm::vec3(0, 1, 0));
  list.projection = glm::perspective(glm::radians(46.0f), aspect, 0.5f, 100.0f);
  list.backgroundColor = Color::FromBytes(198, 232, 216);
  list.ambientColor = Color::FromBytes(168, 178, 205);
  list.light = {.direction = {0.75f, -1.0f, -0.4f}, .color = Color::FromBytes(255, 248, 236),
                .intensity = 0.95f, .shadows = true, .shadowStrength = 0.5f};

  // Lies slightly below the tiles' level and has the background's colour.
  list.Add(m.ground, At({0, -0.09f, 0}), Material("Ground", Color::FromBytes(198, 232, 216)), false);
  const Material road("Road", Color::FromBytes(222, 226, 234));
  const Material block("Obstacle", Color::FromBytes(132, 148, 180));
  const Material cone("Barricade", Color::FromBytes(255, 138, 61));
  const auto isBlock = [](int c, int r) { return (c == 2 && r == 7) || (c == 7 && r == 4) || (c == 5 && r == 10); };
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      list.Add(m.tile, At(Cell(c, r)), road);
      if (isBlock(c, r)) list.Add(m.block, At(Cell(c, r) + glm::vec3(0, 0.43f, 0)), block);
    }
  for (const glm::ivec2 cell : {glm::ivec2(0, 11), glm::ivec2(9, 6), glm::ivec2(4, 2)})
    list.Add(m.cone, At(Cell(cell.x, cell.y) + glm::vec3(0, 0.33f, 0)), cone);

  const Color paints[] = {Color::FromBytes(255, 77, 90),  Color::FromBytes(61, 139, 255),
                          Color::FromBytes(255, 200, 61), Color::FromBytes(61, 214, 140),
                          Color::FromBytes(160, 108, 255), Color::FromBytes(255, 111, 181),
                          Color::FromBytes(46, 196, 196)};
  // Runs on from the parked vehicles into the queues: the 17 parked ones use 0 to 16, so the first
  // queued one takes 17 % 7 = 3.
  int paint = 0;
  // Vehicles parked in the grid: (column, row of the head, length, yaw).
  const struct { int c, r, length; float yaw; } parked[] = {
      {0, 10, 3, 0}, {1, 11, 2, 0}, {3, 11, 1, 0}, {4, 11, 4, 90}, {8, 11, 2, 180},
      {9, 9, 3, 0},  {6, 9, 2, 90}, {3, 8, 2, 0},  {1, 6, 3, 0},   {5, 7, 1, 0},
      {8, 7, 2, 0},  {4, 5, 2, -90}, {6, 4, 3, 0}, {2, 3, 1, 0},   {0, 2, 2, 0},
      {8, 2, 2, 90}, {5, 1, 1, 0},
  };
  for (const auto& v : parked) AddVehicle(list, m, Cell(v.c, v.r), v.length, v.yaw, paints[paint++ % 7]);

  // Queues below the grid, each behind its barrier.
  const Material barrier("Barrier", Color::FromBytes(255, 96, 96));
  // Vehicle lengths per column, front one first; 0 means no vehicle and uses up neither space nor
  // a paint.
  const int queues[kColumns][2] = {{2, 1}, {1, 3}, {0, 0}, {2, 2}, {4, 0}, {1, 1}, {3, 0}, {0, 0}, {2, 1}, {1, 2}};
  for (int c = 0; c < kColumns; ++c) {
    list.Add(m.barrier, At(Cell(c, -1) + glm::vec3(0, 0.35f, -0.45f)), barrier);
    float z = 0.0f;
    for (int length : queues[c]) {
      if (length == 0) continue;
      AddVehicle(list, m, Cell(c, -1) + glm::vec3(0, 0, z), length, 0, paints[paint++ % 7]);
      // Moves the next head behind this vehicle's last box plus a small gap: in column 1 the
      // lengths 1 and 3 put the heads at z = 6.5 and 7.65.
      z += length + 0.15f;
    }
  }
  return list;
}

// Members are destroyed in reverse order, so the device goes before the window that had to exist
// when it was created.
struct Fixture {
  std::unique_ptr<SdlWindow> window;
  std::unique_ptr<GlRenderDevice> device;
  BoardMeshes meshes{};
  DrawList scene;
};

// A benchmark function receives only its State, so main lends its local Fixture through this
// pointer. It must be set before the benchmarks run.
Fixture* fixture = nullptr;

void BM_BoardFrame(benchmark::State& state) {
  const QualityLevel level = QualitySettings::DefaultLevels().at(static_cast<std::size_t>(state.range(0)));
  state.SetLabel(level.name);
  GlRenderDevice& device = *fixture->device;
  device.ApplyQuality(level);
  // One untimed frame after the quality change keeps first-use work out of the measurement.
  device.Render(fixture->scene);
  device.Finish();
  for (auto _ : state) {
    device.Render(fixture->scene);
    // Finish is inside the timed loop, so whatever it waits for counts towards that frame.
    device.Finish();
  }
  // Read after the loop, so the counters describe the last frame rather than a sum or an average.
  const RenderStats& stats = device.Stats();
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["shadow_draw_calls"] = stats.shadowDrawCalls;
  state.counters["batches"] = stats.batches;
  state.counters["items"] = stats.items;
  state.counters["triangles"] = static_cast<double>(stats.triangles);
  state.counters["msaa"] = device.MsaaSamples();
  if (stats.drawCalls > kDrawCallBudget)
    state.SkipWithError(("draw calls " + std::to_string(stats.drawCalls) + " exceed the budget of " +
                         std::to_string(kDrawCallBudget)).c_str());
  // Saved outside the timed loop. A repeated run of the same level writes to the same file name,
  // and a failed save only prints a message.
  if (const char* dir = std::getenv("LOTFILL_BENCH_SCREENSHOTS")) {
    const std::filesystem::path file = std::filesystem::path(dir) / ("board_" + level.name + ".png");
    std::string error;
    if (!SaveScreenshot(device, file, &error)) std::fprintf(stderr, "%s\n", error.c_str());
  }
}
BENCHMARK(BM_BoardFrame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // A missing display is a skip with exit code 0, not a failure.
  if (std::getenv("DISPLAY") == nullptr) {
    std::printf("render_bench: skipped, no display (run it under xvfb-run)\n");
    return 0;
  }
  std::string error;
  Fixture f;
  f.window = SdlWindow::Create({.title = "render_bench", .size = {540, 960}, .hidden = true, .vsync = false}, &error);
  if (f.window) f.device = GlRenderDevice::Create({.outputSize = kFrame, .presentToWindow = false}, &error);
  // Covers both failures: without a window the device is never created, and error holds the
  // message of whichever step failed.
  if (!f.device) {
    std::printf("render_bench: skipped, %s\n", error.c_str());
    return 0;
  }
  std::printf("render_bench: %s, %d x %d\n", f.device->DriverName().c_str(), kFrame.x, kFrame.y);
  f.meshes = CreateMeshes(*f.device);
  f.scene = BoardScene(f.meshes);
  fixture = &f;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fixture = nullptr;
  return 0;
}
