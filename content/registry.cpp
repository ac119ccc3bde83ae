// Content registry: templates, scenes and data assets, registered explicitly in one place.
#include "content/registry.hpp"

#include "content/ContentDirectory.hpp"
#include "content/scenes/FirstScene.hpp"
#include "content/scenes/CurrencyScene.hpp"
#include "content/scenes/PuzzleScene.hpp"
#include "content/scenes/RiggedScene.hpp"
#include "content/templates/TemplateNames.hpp"
#include "content/templates/Templates.hpp"
#include "content/templates/WindowTemplates.hpp"
#include "engine/audio/AudioClipLibrary.hpp"
#include "engine/audio/ClipSynthesizer.hpp"
#include "engine/core/Prefab.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/stream/AssetStreaming.hpp"
#include "game/core/DataAssets.hpp"

#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace content {
namespace {

// The data assets of the content in use, read when the content registers: after the program
// has chosen its content folder.
std::filesystem::path AssetsFolder() { return ContentDirectory::Path() / "assets"; }

using Clips = std::vector<std::shared_ptr<const engine::AudioClip>>;

// Hands the game's templates, scenes, sound clips and data assets to the engine's registries by
// name. RegisterAll does the whole job and sets the build list at its end. Clip synthesis can be
// started earlier on another thread: the one static future here carries the clips from
// StartClipSynthesis to RegisterClips, which makes them itself when no run was started.
std::future<Clips>& PendingClips() {
  static std::future<Clips> pending;
  return pending;
}

// The game's clips are synthesised once per process.
void RegisterClips() {
  // This one clip stands for the whole set: once it is found, nothing is synthesised or registered
  // again.
  if (engine::AudioClipLibrary::Find("Click")) {
    return;
  }
  std::future<Clips>& pending = PendingClips();
  // get() waits for the thread, rethrows what it threw and leaves the future invalid, so the clips
  // are taken from it once. The loop keeps the returned vector alive, which lets each clip be
  // moved out of it.
  for (auto& clip : pending.valid() ? pending.get() : engine::ClipSynthesizer().GenerateAll()) {
    engine::AudioClipLibrary::Register(std::move(clip));
  }
}

}  // namespace

void RegisterTemplates() {
  engine::PrefabRegistry::Register(std::string(templates::BLOCK), templates::BuildBlock);
  for (int length = 1; length <= 4; ++length) {
    // length is captured by value, because the builder can run after the loop variable is gone.
    engine::PrefabRegistry::Register(templates::VehicleName(length), [length](engine::GameObject& root) {
      templates::BuildVehicle(root, length);
    });
  }
  engine::PrefabRegistry::Register(std::string(templates::VEHICLE_SPAWNER), templates::BuildVehicleSpawner);
  engine::PrefabRegistry::Register(std::string(templates::RIGGED_VEHICLE), templates::BuildRiggedVehicle);
  engine::PrefabRegistry::Register(std::string(templates::HINT_HAND), templates::BuildHintHand);
  engine::PrefabRegistry::Register(std::string(templates::WIN_FX),
                                   [](engine::GameObject& root) { root.AddComponent<engine::ParticleSystem>(); });
  templates::RegisterWindowTemplates();
}

std::vector<engine::SceneBuild> Scenes() {
  // The first three builders take the scene and are named directly; the other four take nothing,
  // so a lambda drops the argument to give them the same signature.
  return {
      {std::string(kFirstScene), &BuildFirstScene},
      {std::string(kShowcaseScene), &BuildShowcaseScene},
      {std::string(scenes::LEVEL_SCENE), &BuildLevelScene},
      {std::string(scenes::GAME_SCENE), [](engine::Scene) { scenes::BuildGameScene(); }},
      {std::string(scenes::PUZZLE_SCENE), [](engine::Scene) { scenes::BuildPuzzleScene(); }},
      {std::string(scenes::RIGGED_SCENE), [](engine::Scene) { scenes::BuildRiggedScene(); }},
      {std::string(scenes::CURRENCY_SCENE), [](engine::Scene) { scenes::BuildCurrencyScene(); }},
  };
}

void StartClipSynthesis() {
  // A call does nothing once the clips are registered or while a run waits to be collected. The
  // future has no lock, so call this on the thread that calls RegisterAll.
  if (engine::AudioClipLibrary::Find("Click") || PendingClips().valid()) return;
  // launch::async forces a thread of its own; the default policy could put the work off until
  // get(). A future made this way also waits when it is destroyed, so a program that ends early
  // still waits for the synthesis.
  PendingClips() = std::async(std::launch::async, [] { return engine::ClipSynthesizer().GenerateAll(); });
}

void RegisterAll() {
  // Fixed once here, so that all the assets below come from the same content folder.
  const std::filesystem::path kAssets = AssetsFolder();
  RegisterTemplates();
  RegisterClips();
  OrvelGames::DataAssets::Register("AppSettings", kAssets / "AppSettings.json");
  OrvelGames::DataAssets::Register("GameStates", kAssets / "GameStates.json");
  engine::AssetStreaming::SetCatalog(engine::AssetCatalog::Read(kAssets / "Catalog.json"));
  OrvelGames::DataAssets::Register("AudioMixer", kAssets / "AudioMixer.json");
  OrvelGames::DataAssets::Register("Currencies", kAssets / "Currencies.json");
  OrvelGames::DataAssets::Register("Coins", kAssets / "currencies" / "Coins.json");
  // Each name serves as both key and file name: "Music1" is registered with
  // assets/sounds/Music1.json.
  for (const char* sound : {"ButtonClick", "ToggleButtonEnabled", "ToggleButtonDisabled",
                            "CurrencyUpdate", "Music1"}) {
    OrvelGames::DataAssets::Register(sound, kAssets / "sounds" / (std::string(sound) + ".json"));
  }
  // Set last, so that the templates, clips and data are in place before the scenes that use them
  // are listed.
  engine::SceneManager::SetBuildList(Scenes());
}

}  // namespace content
