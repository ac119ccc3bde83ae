// vehicle_bend_bench: the CPU cost of bending one shipped vehicle body per frame — the
// 4-block body's spline through its blocks bent round a corner, its five part meshes
// rewritten by the SplineMeshDeformer — and the heap allocations of a warm bend (should be
// 0). Target: 5 µs per 4-block body per frame. Also the cost of a body at rest (one read
// of the spline's points). Headless: no device, so the upload is not in the figure.
#include "bench/AllocationCounter.hpp"

#include "content/registry.hpp"
#include "content/templates/TemplateNames.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Prefab.hpp"
#include "engine/deform/SplineMeshDeformer.hpp"
#include "engine/platform/headless/HeadlessPlatform.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

struct Body {
  engine::HeadlessPlatform platform{1.0 / 60.0};
  engine::Engine engine{platform};
  engine::SplineMeshDeformer* deformer = nullptr;
  engine::Spline* spline = nullptr;
  std::vector<glm::vec3> corner[2];  // two bent shapes

  explicit Body(int length) {
    engine::Log::SetConsoleOutput(false);
    content::RegisterTemplates();
    engine::GameObject* root = engine::Instantiate(*engine::PrefabRegistry::Find(content::templates::VehicleName(length)));
    deformer = root->GetComponentInChildren<engine::SplineMeshDeformer>();
    engine.Step(platform.NextFrameDelta());
    spline = deformer->spline.Get();
    const std::vector<glm::vec3> rest = spline->GetPoints(engine::SplineSpace::Local);
    for (int shape = 0; shape < 2; ++shape) {
      // The points bent round a quarter circle of radius 1.2 (1.25), in the body's plane.
      const float radius = shape == 0 ? 1.2f : 1.25f;
      const float start = rest.front().z;
      for (const glm::vec3& p : rest) {
        const float a = (p.z - start) / radius;
        corner[shape].push_back({radius - radius * std::cos(a), 0.0f, start + radius * std::sin(a)});
      }
    }
  }
};

void BM_BendFourBlockBody(benchmark::State& state) {
  Body body(4);
  body.spline->SetPoints(body.corner[0], engine::SplineSpace::Local);
  body.spline->Rebuild(true);
  body.deformer->Deform();  // warm: the bent copies exist
  long long allocations = 0;
  // Deform redoes the whole bend each call, whether or not the points moved.
  for (auto _ : state) {
    const long long before = bench::allocations.load(std::memory_order_relaxed);
    body.deformer->Deform();
    allocations += bench::allocations.load(std::memory_order_relaxed) - before;
  }
  state.counters["bent_vertices"] = static_cast<double>(body.deformer->bentVertexCount());
  state.counters["allocations_per_bend"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BendFourBlockBody)->Unit(benchmark::kMicrosecond);

// The spline's rebuild after the renderer writes its points back, which a bending frame adds.
void BM_RebuildFourBlockSpline(benchmark::State& state) {
  Body body(4);
  int shape = 0;
  for (auto _ : state) {
    shape = 1 - shape;
    body.spline->SetPoints(body.corner[shape], engine::SplineSpace::Local);
    body.spline->Rebuild(true);
  }
}
BENCHMARK(BM_RebuildFourBlockSpline)->Unit(benchmark::kMicrosecond);

void BM_BodyAtRest(benchmark::State& state) {
  Body body(4);
  body.deformer->Deform();
  for (auto _ : state) body.deformer->LateUpdate();
}
BENCHMARK(BM_BodyAtRest)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
