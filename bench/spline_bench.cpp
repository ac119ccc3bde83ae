// spline_bench: what a driving vehicle asks of its curve per physics sub-step (one Project, one
// Evaluate, three Travel), and the per-frame rebuild of a bending curve; counts heap allocations.
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/vec3.hpp>

#include "engine/spline/SplineCurve.hpp"

namespace {

std::atomic<std::size_t> allocations{0};

// A vehicle's curve through a grid corner: up a column of cells, then left along a row.
std::vector<glm::vec3> TurnPoints(int count) {
    std::vector<glm::vec3> points;
    const int up = count / 2;
    for (int i = 0; i < up; ++i) {
        points.emplace_back(5.0f, 0.0f, static_cast<float>(i));
    }
    for (int i = 1; i <= count - up; ++i) {
        points.emplace_back(5.0f - static_cast<float>(i), 0.0f, static_cast<float>(up - 1));
    }
    return points;
}

// Head positions slightly off the curve, spread along it, so each projection searches anew.
std::vector<glm::vec3> HeadPositions(const engine::SplineCurve& curve) {
    std::vector<glm::vec3> heads;
    for (int i = 0; i < 64; ++i) {
        const double percent = (i + 0.5) / 64.0;
        heads.push_back(curve.Evaluate(percent).position + glm::vec3(0.03f, 0.0f, -0.02f));
    }
    return heads;
}

void BM_VehicleSubStep(benchmark::State& state) {
    engine::SplineCurve curve;
    curve.SetPoints(TurnPoints(static_cast<int>(state.range(0))));
    curve.Rebuild(true);
    const std::vector<glm::vec3> heads = HeadPositions(curve);
    std::size_t next = 0;
    const std::size_t before = allocations.load();
    for (auto _ : state) {
        const double percent = curve.Project(heads[next]);
        benchmark::DoNotOptimize(curve.Evaluate(percent));
        benchmark::DoNotOptimize(curve.Travel(percent, 1.0, engine::SplineDirection::Backward));
        benchmark::DoNotOptimize(curve.Travel(percent, 2.0, engine::SplineDirection::Backward));
        benchmark::DoNotOptimize(curve.Travel(percent, 3.0, engine::SplineDirection::Forward));
        next = (next + 1) % heads.size();
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations.load() - before),
                                                  benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_VehicleSubStep)->Arg(6)->Arg(9)->Arg(12);

// A bending curve: one point moves, then the samples are rebuilt at once.
void BM_MovePointAndRebuild(benchmark::State& state) {
    engine::SplineCurve curve;
    const std::vector<glm::vec3> points = TurnPoints(static_cast<int>(state.range(0)));
    curve.SetPoints(points);
    curve.Rebuild(true);
    float offset = 0.0f;
    const std::size_t before = allocations.load();
    for (auto _ : state) {
        offset = offset > 0.1f ? 0.0f : offset + 0.001f;
        curve.SetPoint(1, points[1] + glm::vec3(offset, 0.0f, 0.0f));
        curve.Rebuild(true);
        benchmark::DoNotOptimize(curve.CalculateLength());
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations.load() - before),
                                                  benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MovePointAndRebuild)->Arg(6)->Arg(12)->Arg(85);

}  // namespace

// Counting replacements of the global allocation functions; the array forms forward to these.
// GCC sees free() reached from a delete expression once these inline, and takes the pair for a
// mismatch; here malloc and free are the pair.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

BENCHMARK_MAIN();
