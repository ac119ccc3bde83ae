// vehicle_bend_bench: the CPU cost of bending one shipped vehicle body per frame — the
// 4-block body's spline through its blocks bent round a corner, its five part meshes
// rewritten by the SplineMeshDeformer — and the heap allocations of a warm bend (should be
// 0). Target: 5 µs per 4-block body per frame. Also the cost of a body at rest (one read
// of the spline's points), and the cost of skinning the rigged bus to its bones round a
// corner. Headless: no device, so the upload is not in the figures.
#include "bench/AllocationCounter.hpp"
#include "bench/CornerShape.hpp"

#include "content/registry.hpp"
#include "content/templates/TemplateNames.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Prefab.hpp"
#include "engine/deform/BoneChain.hpp"
#include "engine/deform/SplineMeshDeformer.hpp"
#include "engine/platform/headless/HeadlessPlatform.hpp"

#include <benchmark/benchmark.h>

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
    corner[0] = bench::CornerShape(rest, 1.2f);
    corner[1] = bench::CornerShape(rest, 1.25f);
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

// The rigged bus's body skinned to its chain of bones, bent round a corner: the bones placed
// on the spline and both skinned meshes rewritten, every call.
void BM_SkinRiggedBus(benchmark::State& state) {
  engine::HeadlessPlatform platform{1.0 / 60.0};
  engine::Engine engine{platform};
  engine::Log::SetConsoleOutput(false);
  content::RegisterTemplates();
  engine::GameObject* root = engine::Instantiate(*engine::PrefabRegistry::Find(content::templates::RIGGED_VEHICLE));
  auto* chain = root->GetComponentInChildren<engine::BoneChain>();
  engine.Step(platform.NextFrameDelta());
  engine::Spline& spline = *chain->spline;
  spline.SetPoints(bench::CornerShape(spline.GetPoints(engine::SplineSpace::Local), 1.2f), engine::SplineSpace::Local);
  spline.Rebuild(true);
  chain->Pose();  // warm
  long long allocations = 0;
  for (auto _ : state) {
    const long long before = bench::allocations.load(std::memory_order_relaxed);
    chain->Pose();
    allocations += bench::allocations.load(std::memory_order_relaxed) - before;
  }
  state.counters["bones"] = static_cast<double>(chain->bones.size());
  state.counters["skinned_vertices"] = static_cast<double>(chain->skinnedVertexCount());
  state.counters["allocations_per_skin"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SkinRiggedBus)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
