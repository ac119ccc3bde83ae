// event_bench: one record sent to 8 handlers over the game's event bus and over
// Boost.Signals2, with the heap allocations made per send; prints the speed ratio.
// On a noisy machine run with --benchmark_repetitions=10
// --benchmark_enable_random_interleaving=true: the ratio uses the best run of each.
#include "game/core/EventExtensions.hpp"
#include "game/core/events/ProgressEvents.hpp"

#include <benchmark/benchmark.h>
#include <boost/bind/bind.hpp>
#include <boost/signals2.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <new>
#include <string>
#include <vector>

namespace {

std::atomic<long> allocations{0};

}  // namespace

// Counts every allocation of the process, so a benchmark can report those of its loop.
// Not inlined: g++ would then pair the inlined free with a built-in new and warn.
[[gnu::noinline]] void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* memory) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

using OrvelGames::Levels::Events::ProgressChangedEvent;
using OrvelGames::Systems::EventSystem::EventManager;

constexpr int HANDLER_COUNT = 8;

struct Listener {
    void HandleProgressChanged(const ProgressChangedEvent& e) { total += e.FillProgress; }
    float total = 0.0f;
};

void SetAllocationsPerSend(benchmark::State& state, long before) {
    state.counters["allocs_per_send"] = benchmark::Counter(
        static_cast<double>(allocations.load() - before), benchmark::Counter::kAvgIterations);
}

void BM_EventManagerSend8(benchmark::State& state) {
    std::array<Listener, HANDLER_COUNT> listeners;
    for (auto& listener : listeners) {
        EventManager::RegisterHandler<&Listener::HandleProgressChanged>(&listener);
    }
    const long before = allocations.load();
    for (auto _ : state) {
        OrvelGames::EventExtensions::Send(ProgressChangedEvent::Create(0.5f));
    }
    SetAllocationsPerSend(state, before);
    for (auto& listener : listeners) {
        benchmark::DoNotOptimize(listener.total);
        EventManager::UnregisterHandler<&Listener::HandleProgressChanged>(&listener);
    }
}
BENCHMARK(BM_EventManagerSend8);

// Signals2 subscribers connected as the bus identifies them, as (object, method) pairs.
void BM_Signals2Send8(benchmark::State& state) {
    std::array<Listener, HANDLER_COUNT> listeners;
    boost::signals2::signal<void(const ProgressChangedEvent&)> signal;
    for (auto& listener : listeners) {
        signal.connect(
            boost::bind(&Listener::HandleProgressChanged, &listener, boost::placeholders::_1));
    }
    const long before = allocations.load();
    for (auto _ : state) {
        signal(ProgressChangedEvent::Create(0.5f));
    }
    SetAllocationsPerSend(state, before);
    for (auto& listener : listeners) {
        benchmark::DoNotOptimize(listener.total);
    }
}
BENCHMARK(BM_Signals2Send8);

// Keeps the best time per benchmark (single runs or medians), so the ratio is taken from
// one run of both.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.error_occurred || (run.run_type != Run::RT_Iteration && !median)) {
                continue;
            }
            double& time =
                best.try_emplace(run.run_name.function_name, std::numeric_limits<double>::max())
                    .first->second;
            time = std::min(time, run.GetAdjustedRealTime());
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> best;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto bus = reporter.best.find("BM_EventManagerSend8");
    const auto signals = reporter.best.find("BM_Signals2Send8");
    if (bus != reporter.best.end() && signals != reporter.best.end() && bus->second > 0.0) {
        std::printf("EventManager send to %d handlers: %.1fx faster than Boost.Signals2"
                    " (target >= 10x)\n",
                    HANDLER_COUNT, signals->second / bus->second);
    }
    return 0;
}
