// event_bench: one record sent to 8 handlers over the game's event bus and over
// Boost.Signals2, with the heap allocations made per send; then the speed ratio, from short
// timed blocks of both taken in turn, so that both see the same load of a busy machine.
#include "game/core/EventExtensions.hpp"
#include "game/core/events/ProgressEvents.hpp"

#include <benchmark/benchmark.h>
#include <boost/bind/bind.hpp>
#include <boost/signals2.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <new>
#include <tuple>
#include <utility>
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

// Eight handlers of eight different methods: a send makes one indirect call per handler,
// where handlers of one method make one per run of them.
template <int N>
struct Distinct : Listener {
    void Handle(const ProgressChangedEvent& e) { total += e.FillProgress * static_cast<float>(N); }
};

template <int... N>
void SendToDistinctMethods(benchmark::State& state, std::integer_sequence<int, N...>) {
    std::tuple<Distinct<N>...> listeners;
    (EventManager::RegisterHandler<&Distinct<N>::Handle>(&std::get<N>(listeners)), ...);
    const long before = allocations.load();
    for (auto _ : state) {
        OrvelGames::EventExtensions::Send(ProgressChangedEvent::Create(0.5f));
    }
    SetAllocationsPerSend(state, before);
    (benchmark::DoNotOptimize(std::get<N>(listeners).total), ...);
    (EventManager::UnregisterHandler<&Distinct<N>::Handle>(&std::get<N>(listeners)), ...);
}

void BM_EventManagerSend8Methods(benchmark::State& state) {
    SendToDistinctMethods(state, std::make_integer_sequence<int, HANDLER_COUNT>());
}
BENCHMARK(BM_EventManagerSend8Methods);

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

// Nanoseconds per send of one timed block of sends.
template <class SendOne>
double TimeBlock(int sends, SendOne sendOne) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < sends; ++i) sendOne();
    const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / sends;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Rounds of one block of each, the order swapped every round. The median of the rounds'
// ratios, and the ratio of the fastest blocks, with the fastest blocks themselves.
void PrintPairedRatio(int rounds, int sendsPerBlock) {
    std::array<Listener, HANDLER_COUNT> listeners;
    boost::signals2::signal<void(const ProgressChangedEvent&)> signal;
    for (auto& listener : listeners) {
        EventManager::RegisterHandler<&Listener::HandleProgressChanged>(&listener);
        signal.connect(
            boost::bind(&Listener::HandleProgressChanged, &listener, boost::placeholders::_1));
    }
    const auto bus = [] { OrvelGames::EventExtensions::Send(ProgressChangedEvent::Create(0.5f)); };
    const auto signals = [&signal] { signal(ProgressChangedEvent::Create(0.5f)); };
    std::vector<double> ratios;
    double busBest = std::numeric_limits<double>::max();
    double signalsBest = std::numeric_limits<double>::max();
    for (int round = 0; round < rounds; ++round) {
        double busTime = 0.0;
        double signalsTime = 0.0;
        if (round % 2 == 0) {
            busTime = TimeBlock(sendsPerBlock, bus);
            signalsTime = TimeBlock(sendsPerBlock, signals);
        } else {
            signalsTime = TimeBlock(sendsPerBlock, signals);
            busTime = TimeBlock(sendsPerBlock, bus);
        }
        ratios.push_back(signalsTime / busTime);
        busBest = std::min(busBest, busTime);
        signalsBest = std::min(signalsBest, signalsTime);
    }
    for (auto& listener : listeners) {
        benchmark::DoNotOptimize(listener.total);
        EventManager::UnregisterHandler<&Listener::HandleProgressChanged>(&listener);
    }
    std::printf("EventManager send to %d handlers against Boost.Signals2, %d rounds of %d sends"
                " each, taken in turn (target >= 10x):\n"
                "  median of the rounds' ratios %.1fx; fastest blocks %.1f ns against %.1f ns,"
                " %.1fx\n",
                HANDLER_COUNT, rounds, sendsPerBlock, Median(ratios), busBest, signalsBest,
                signalsBest / busBest);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintPairedRatio(200, 5000);
    return 0;
}
