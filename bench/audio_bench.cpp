// Main-thread cost of a one-shot user-interface sound (SoundSystem::PlayUI with the shipped
// click, on SDL_mixer with the dummy driver and on the headless recording device) and of a haptic trigger through the vibration system
// (a pulse that plays and one the spacing drops), with heap allocations per call once warm.
// Target: at most 5 us each and no allocation.
#include "bench/AllocationCounter.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "content/registry.hpp"
#include "engine/audio/AudioOutput.hpp"
#include "engine/audio/NullAudioDevice.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/haptics/HapticsOutput.hpp"
#include "engine/haptics/NullHapticsDevice.hpp"
#include "engine/platform/headless/HeadlessPlatform.hpp"
#include "engine/platform/sdl/SdlAudioDevice.hpp"
#include "game/audio/SoundSystem.hpp"
#include "game/audio/VibrationSystem.hpp"

namespace {

using namespace OrvelGames::Systems;

constexpr int PLAYS_PER_STOP = 16;  // one-shots under way before the source is stopped

// A fresh data directory of the benchmark's own, so no player's save is read or written.
std::filesystem::path DataDir() {
  static const std::filesystem::path dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "lotfill-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return std::filesystem::path(pattern);
  }();
  return dir;
}

struct Game {
  engine::HeadlessPlatform platform;
  engine::Engine engine{platform};
  engine::NullHapticsDevice* haptics = nullptr;
  engine::NullAudioDevice* nullAudio = nullptr;

  explicit Game(bool sdlAudio = true) {
    engine::Application::SetPersistentDataPath(DataDir());
    engine::Log::SetFilter(engine::LogLevel::Warning);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (sdlAudio) {
      engine::AudioOutput::Instance().SetDevice(std::make_unique<engine::SdlAudioDevice>());
    } else {
      auto device = std::make_unique<engine::NullAudioDevice>();
      nullAudio = device.get();
      engine::AudioOutput::Instance().SetDevice(std::move(device));
    }
    auto device = std::make_unique<engine::NullHapticsDevice>();
    haptics = device.get();
    engine::HapticsOutput::Instance().SetDevice(std::move(device));
    content::RegisterAll();
    engine::SceneManager::LoadScene(content::kFirstScene);
    for (int i = 0; i < 3; ++i) engine.Step(1.0 / 60.0);
  }
  ~Game() {
    std::error_code ignored;
    std::filesystem::remove_all(DataDir(), ignored);
  }
};

void Allocations(benchmark::State& state, long long before, const char* name) {
  state.counters[name] = benchmark::Counter(static_cast<double>(bench::allocations.load() - before),
                                            benchmark::Counter::kAvgIterations);
}

void PlayUIOneShot(benchmark::State& state, bool sdlAudio) {
  Game game(sdlAudio);
  auto* sound = Orvel::GetSystem<AudioSystems::SoundSystem::SoundSystem>();
  const AudioSystems::Sound* click = sound->GetSoundData("", AudioSystems::SoundType::ButtonClick);
  const auto play = [&](long long i) {
    sound->PlayUI(click);
    if (i % PLAYS_PER_STOP == PLAYS_PER_STOP - 1) {
      sound->AudioSource()->Stop();
      // The record of what played keeps its room.
      if (game.nullAudio != nullptr && i % 1024 == 1023) game.nullAudio->ClearPlayed();
    }
  };
  for (int i = 0; i < 2048; ++i) play(i);
  const long long before = bench::allocations.load();
  long long i = 0;
  for (auto _ : state) play(i++);
  Allocations(state, before, "allocs_per_play");
}

void BM_PlayUIOneShot(benchmark::State& state) { PlayUIOneShot(state, true); }
BENCHMARK(BM_PlayUIOneShot);

void BM_PlayUIOneShotHeadless(benchmark::State& state) { PlayUIOneShot(state, false); }
BENCHMARK(BM_PlayUIOneShotHeadless);

void BM_TriggerHapticPulse(benchmark::State& state) {
  Game game;
  auto* vibration = Orvel::GetSystem<Vibration::VibrationSystem>();
  vibration->SetIsVibrationEnabled(true);
  const auto trigger = [&](long long i) {
    vibration->TriggerMedium();
    if (i % 1024 == 1023) game.haptics->ClearPlayed();
  };
  for (int i = 0; i < 2048; ++i) trigger(i);
  const long long before = bench::allocations.load();
  long long i = 0;
  for (auto _ : state) trigger(i++);
  Allocations(state, before, "allocs_per_trigger");
}
BENCHMARK(BM_TriggerHapticPulse);

void BM_TriggerHapticSpaced(benchmark::State& state) {
  Game game;
  auto* vibration = Orvel::GetSystem<Vibration::VibrationSystem>();
  vibration->SetIsVibrationEnabled(true);
  game.engine.Step(0.1);
  vibration->TriggerHaptic(engine::HapticPreset::LightImpact);
  const long long before = bench::allocations.load();
  for (auto _ : state) vibration->TriggerHaptic(engine::HapticPreset::LightImpact);
  Allocations(state, before, "allocs_per_trigger");
  state.counters["pulses"] = static_cast<double>(game.haptics->Played().size());
}
BENCHMARK(BM_TriggerHapticSpaced);

}  // namespace

BENCHMARK_MAIN();
