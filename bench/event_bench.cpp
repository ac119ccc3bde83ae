// event_bench: one record sent to 8 handlers over the game's event bus (handlers of one
// method, and of eight methods) and over Boost.Signals2, with the heap allocations made per
// send; then the speed ratios, from short timed blocks of all three taken in turn, so that
// all see the same load of a busy machine.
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

// Eight handlers of eight different methods: a send makes one indirect jump per handler,
// where handlers of one method make one per run of them. They listen for a record of the
// bench's own, so both cases can stay registered side by side.
class SampleEvent : public OrvelGames::Systems::EventSystem::CustomEvent {
public:
    float FillProgress = 0.0f;

    static SampleEvent Create(float fillProgress) {
        SampleEvent record;
        record.FillProgress = fillProgress;
        return record;
    }
};

template <int N>
struct Distinct {
    void Handle(const SampleEvent& e) { total += e.FillProgress * static_cast<float>(N); }
    float total = 0.0f;
};

template <class Sequence>
struct DistinctListeners;
template <int... N>
struct DistinctListeners<std::integer_sequence<int, N...>> {
    std::tuple<Distinct<N>...> listeners;

    DistinctListeners() { (EventManager::RegisterHandler<&Distinct<N>::Handle>(&std::get<N>(listeners)), ...); }
    ~DistinctListeners() {
        (benchmark::DoNotOptimize(std::get<N>(listeners).total), ...);
        (EventManager::UnregisterHandler<&Distinct<N>::Handle>(&std::get<N>(listeners)), ...);
    }
    DistinctListeners(const DistinctListeners&) = delete;
    DistinctListeners& operator=(const DistinctListeners&) = delete;
};
using EightMethods = DistinctListeners<std::make_integer_sequence<int, HANDLER_COUNT>>;

void BM_EventManagerSend8Methods(benchmark::State& state) {
    const EightMethods listeners;
    const long before = allocations.load();
    for (auto _ : state) {
        OrvelGames::EventExtensions::Send(SampleEvent::Create(0.5f));
    }
    SetAllocationsPerSend(state, before);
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

struct Paired {
    std::vector<double> ratios;
    double busBest = std::numeric_limits<double>::max();
    double signalsBest = std::numeric_limits<double>::max();

    void Add(double busTime, double signalsTime) {
        ratios.push_back(signalsTime / busTime);
        busBest = std::min(busBest, busTime);
        signalsBest = std::min(signalsBest, signalsTime);
    }
    void Print(const char* what) const {
        std::printf("  %s: median of the rounds' ratios %.1fx; fastest blocks %.1f ns against"
                    " %.1f ns, %.1fx\n",
                    what, Median(ratios), busBest, signalsBest, signalsBest / busBest);
    }
};

// Rounds of one block of each: Signals2, the bus with handlers of one method, the bus with
// handlers of eight methods, the order turned every round. Each bus case is paired with the
// Signals2 block of its round: the median of the rounds' ratios, and the ratio of the
// fastest blocks, with the fastest blocks themselves.
void PrintPairedRatio(int rounds, int sendsPerBlock) {
    std::array<Listener, HANDLER_COUNT> listeners;
    boost::signals2::signal<void(const ProgressChangedEvent&)> signal;
    for (auto& listener : listeners) {
        EventManager::RegisterHandler<&Listener::HandleProgressChanged>(&listener);
        signal.connect(
            boost::bind(&Listener::HandleProgressChanged, &listener, boost::placeholders::_1));
    }
    const EightMethods distinct;
    const auto oneMethodSend = [] { OrvelGames::EventExtensions::Send(ProgressChangedEvent::Create(0.5f)); };
    const auto eightMethodsSend = [] { OrvelGames::EventExtensions::Send(SampleEvent::Create(0.5f)); };
    const auto signalsSend = [&signal] { signal(ProgressChangedEvent::Create(0.5f)); };
    Paired oneMethod;
    Paired distinctMethods;
    for (int round = 0; round < rounds; ++round) {
        std::array<double, 3> times{};  // one method, eight methods, Signals2
        for (int turn = 0; turn < 3; ++turn) {
            const int which = (round + turn) % 3;
            times[which] = which == 0   ? TimeBlock(sendsPerBlock, oneMethodSend)
                           : which == 1 ? TimeBlock(sendsPerBlock, eightMethodsSend)
                                        : TimeBlock(sendsPerBlock, signalsSend);
        }
        oneMethod.Add(times[0], times[2]);
        distinctMethods.Add(times[1], times[2]);
    }
    for (auto& listener : listeners) {
        benchmark::DoNotOptimize(listener.total);
        EventManager::UnregisterHandler<&Listener::HandleProgressChanged>(&listener);
    }
    std::printf("EventManager send to %d handlers against Boost.Signals2, %d rounds of %d sends"
                " each, taken in turn (target >= 10x):\n",
                HANDLER_COUNT, rounds, sendsPerBlock);
    oneMethod.Print("one method");
    distinctMethods.Print("eight methods");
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
