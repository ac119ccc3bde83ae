// The vibration system on the recording haptics device (the fresh-install default, the
// toggle's pulse, a device without the capability, the spacing of pulses), and the three
// switches kept in Save.dat across a restart.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/AtomicFile.hpp"
#include "engine/core/Log.hpp"
#include "engine/serial/Encoding.hpp"
#include "game/audio/VibrationSystem.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/events/VibrationEvents.hpp"
#include "tests/game/audio/AudioWorld.hpp"

namespace OrvelGames::Systems::AudioSystems::testing {
namespace {

using EventSystem::EventManager;
using engine::HapticPreset;
using Vibration::VibrationChangeEvent;
using Vibration::VibrationSystem;

// A plain struct and not a fixture, so that one test can build two runs in a row on the same data
// directory and so play through a restart.
struct VibrationRun : AudioWorld {
  explicit VibrationRun(bool capable, engine::testing::WorldOptions options = {})
      : AudioWorld(options, capable) {
    // The handler is bound to this object's address, so the destructor has to take it off again;
    // an event sent in a later run would otherwise reach a run that is gone.
    EventManager::RegisterHandler<&VibrationRun::OnChange>(this);
  }
  ~VibrationRun() { EventManager::UnregisterHandler<&VibrationRun::OnChange>(this); }
  void OnChange(const VibrationChangeEvent& e) { sent.push_back(e.VibrationStatus); }
  VibrationSystem& vibration() { return *Orvel::GetSystem<VibrationSystem>(); }

  // The status carried by each change event, in the order of sending.
  std::vector<bool> sent;
};

TEST(Vibration, FreshInstallIsOffTheFirstToggleOnPulsesOnceAndOffDoesNot) {
  VibrationRun run(true);
  EXPECT_FALSE(run.vibration().IsVibrationEnabled());
  EXPECT_TRUE(run.vibration().IsSupported());
  // The return value is the new state: off becomes true here, and the second call gives false.
  EXPECT_TRUE(run.vibration().ChangeVibrationStatus());
  EXPECT_EQ(run.hapticsDevice->Played(), std::vector<HapticPreset>{HapticPreset::MediumImpact});
  EXPECT_FALSE(run.vibration().ChangeVibrationStatus());
  EXPECT_EQ(run.hapticsDevice->Played().size(), 1u);
  EXPECT_EQ(run.sent, (std::vector<bool>{true, false}));

  run.vibration().TriggerHeavy();
  // Puts 0.2 s between the triggers. The spacing test lets a pulse through after 0.06 s, so the
  // silence here can only come from the switch.
  run.world.StepSeconds(0.2);
  run.vibration().TriggerHaptic(HapticPreset::Success);
  EXPECT_EQ(run.hapticsDevice->Played().size(), 1u) << "nothing plays with the switch off";
}

TEST(Vibration, WithoutTheCapabilityNothingPulsesButTheSwitchStillWorks) {
  std::filesystem::path dir;
  {
    // The inner scope ends the first run before the second one opens the same directory.
    VibrationRun run(false);
    // The directory has to outlast this run, and its path is copied out because the world that
    // knows it ends with the scope.
    run.world.KeepDataDir();
    dir = run.world.dataDir();
    EXPECT_FALSE(run.vibration().IsSupported());
    EXPECT_TRUE(run.vibration().ChangeVibrationStatus());
    // Rules out the spacing as the reason for the silence, which must come from the missing
    // capability.
    run.world.StepSeconds(0.2);
    run.vibration().TriggerHaptic(HapticPreset::Warning);
    run.vibration().TriggerSelection();
    EXPECT_TRUE(run.hapticsDevice->Played().empty());
    EXPECT_EQ(run.sent, std::vector<bool>{true});
    run.Background();
  }
  // The same directory and again no capability: the stored switch has to come back even on a
  // device that cannot pulse.
  VibrationRun again(false, {.fps = 60.0, .dataDir = dir});
  EXPECT_TRUE(again.vibration().IsVibrationEnabled()) << "the switch was saved";
}

TEST(Vibration, PulsesCloserThanTheSpacingAreDropped) {
  struct Case {
    int framesApart;  // at 100 frames per second
    std::size_t pulses;
  };
  // At 100 frames per second, 3 frames are 0.03 s, so the second pulse is dropped and 1 remains; 6
  // frames are 0.06 s and both play. The spacing lies between the two.
  for (const Case c : {Case{3, 1}, Case{6, 2}}) {
    SCOPED_TRACE(c.framesApart);
    VibrationRun run(true, {.fps = 100.0, .dataDir = {}});
    // Turning the switch on this way gives no pulse of its own, unlike ChangeVibrationStatus; with
    // one, the counts below would be too high by 1.
    run.vibration().SetIsVibrationEnabled(true);
    // Ten frames, 0.1 s, keep the first pulse clear of the start, so only the gap between the two
    // triggers is measured.
    run.world.Step(10);
    run.vibration().TriggerHaptic(HapticPreset::LightImpact);
    run.world.Step(c.framesApart);
    run.vibration().TriggerHaptic(HapticPreset::LightImpact);
    EXPECT_EQ(run.hapticsDevice->Played().size(), c.pulses);
    // Called in the same frame as the trigger before it, and still expected to add a pulse.
    run.vibration().TriggerLight();
    EXPECT_EQ(run.hapticsDevice->Played().size(), c.pulses + 1) << "named triggers are not spaced";
  }
}

TEST(Switches, SurviveARestartInSaveDat) {
  std::filesystem::path dir;
  {
    VibrationRun run(true);
    run.world.KeepDataDir();
    dir = run.world.dataDir();
    // Sound and music start on, vibration starts off. Each switch is moved away from its default,
    // so a value read back later cannot be mistaken for one that was never stored.
    EXPECT_FALSE(run.sound().ChangeSoundStatus());
    EXPECT_FALSE(run.music().ChangeMusicStatus());
    EXPECT_TRUE(run.vibration().ChangeVibrationStatus());
    run.Background();
  }
  const auto text = engine::AtomicFile::Read(dir / "Save.dat");
  ASSERT_TRUE(text.has_value());
  // Only the keys are looked for in the text; the second run checks the values.
  for (const char* key : {"Orvel.Sound.IsSoundEnabled", "Orvel.Music.IsMusicEnabled",
                          "Orvel.Vibration.IsVibrationEnabled"}) {
    EXPECT_NE(text->find(key), std::string::npos) << key;
  }
  VibrationRun again(true, {.fps = 60.0, .dataDir = dir});
  EXPECT_FALSE(again.sound().IsSoundEnabled());
  EXPECT_FALSE(again.music().IsMusicEnabled());
  EXPECT_TRUE(again.vibration().IsVibrationEnabled());
  again.sound().PlayUI(&again.clickSound);
  EXPECT_TRUE(again.audioDevice->Played().empty());
}

TEST(Switches, ASwitchStoredAsAnotherTypeWarnsAndKeepsItsDefault) {
  std::filesystem::path dir;
  {
    VibrationRun run(true);
    run.world.KeepDataDir();
    dir = run.world.dataDir();
    // This run changes no switch. It only produces a valid Save.dat for the edit below.
    run.Background();
  }
  const auto text = engine::AtomicFile::Read(dir / "Save.dat");
  ASSERT_TRUE(text.has_value());
  auto decoded = engine::serial::DecodeJson(*text);
  ASSERT_TRUE(decoded.dictionary.has_value()) << decoded.error;
  // Each wrong value hints at the opposite of the default: 0 would read as off where the default
  // is on, and "on" as on where the default is off. A lenient conversion would therefore fail the
  // checks below.
  decoded.dictionary->Set("Orvel.Sound.IsSoundEnabled", engine::serial::Value(std::int32_t{0}));
  decoded.dictionary->Set("Orvel.Vibration.IsVibrationEnabled", engine::serial::Value("on"));
  ASSERT_TRUE(engine::AtomicFile::Write(dir / "Save.dat", engine::serial::EncodeJson(*decoded.dictionary)));

  VibrationRun again(true, {.fps = 60.0, .dataDir = dir});
  EXPECT_TRUE(again.sound().IsSoundEnabled());
  EXPECT_FALSE(again.vibration().IsVibrationEnabled());
  // The warning has to name the key, so that the bad entry can be found in the file.
  EXPECT_TRUE(engine::Log::Contains("Orvel.Sound.IsSoundEnabled"));
  EXPECT_TRUE(engine::Log::Contains("Orvel.Vibration.IsVibrationEnabled"));
  // The default is in effect and not merely reported: a sound really plays.
  again.sound().PlayUI(&again.clickSound);
  EXPECT_EQ(again.audioDevice->Played().size(), 1u);
}

}  // namespace
}  // namespace OrvelGames::Systems::AudioSystems::testing
