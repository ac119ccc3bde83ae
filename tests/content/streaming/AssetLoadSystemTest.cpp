// Asset and scene streaming through the framework's system, on a real engine with the shipped
// catalogue: scenes loaded by key once, the only scene kept, progress reported each frame
// below 1 and never for the finished state, one release and all, a second load of a held
// reference failing without leaking its handle, a release of what was never loaded, and the
// wait for everything in flight; textures and audio clips reached by their reference types.
#include "tests/support/World.hpp"

#include "content/registry.hpp"

#include "game/core/Orvel.hpp"
#include "game/flow/AssetLoadSystem.hpp"
#include "game/flow/AssetReferenceTypes.hpp"
#include "game/vehicles/RiggedVehicle.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/SceneManager.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "tests/support/WaveFile.hpp"

namespace {

using namespace OrvelGames::Systems::AssetLoading;
using AssetReferenceTypes::AssetReferenceAtlas;
using AssetReferenceTypes::AssetReferenceAudioClip;
using AssetReferenceTypes::AssetReferenceTexture;
using AssetReferenceTypes::AssetReferenceMaterial;
using AssetReferenceTypes::ComponentReference;
using engine::LoadSceneMode;

class Streaming : public ::testing::Test {
 protected:
  engine::testing::World world;
  AssetLoadSystem* system = nullptr;

  void SetUp() override {
    content::RegisterAll();
    SceneLoadManager::Reset();
    AssetLoadManager::Reset();
    system = engine::GameObject::Create("AssetLoadSystem")->AddComponent<AssetLoadSystem>();
    engine::Log::StartCapture();
    engine::Log::ClearCapture();
  }
  void TearDown() override {
    AssetLoadManager::Reset();
    SceneLoadManager::Reset();
  }
  template <class Task>
  bool Finish(const Task& task, int maxFrames = 600) {
    return world.StepUntil([&] { return task.IsDone(); }, maxFrames);
  }
};

TEST_F(Streaming, ASceneLoadsByKeyOnceAndTheOnlySceneStays) {
  std::vector<float> progress;
  const auto first = system->LoadSceneAsync("Rigged", LoadSceneMode::Additive, [&](float p) { progress.push_back(p); });
  const auto second = system->LoadSceneAsync("Rigged", LoadSceneMode::Additive);
  EXPECT_TRUE(second.IsDone());
  EXPECT_FALSE(second.Result().scene.IsValid());
  EXPECT_EQ(engine::Log::Count("Tried to load, loaded scene!"), 1u);
  ASSERT_TRUE(Finish(first));
  EXPECT_TRUE(first.Result().scene.isLoaded());
  ASSERT_FALSE(progress.empty());
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_LT(progress.back(), 1.0f) << "no call for the finished state";
  EXPECT_TRUE(SceneLoadManager::IsLoaded("Rigged"));

  // A key loaded already: the warning again, nothing loaded.
  EXPECT_FALSE(system->LoadSceneAsync("Rigged", LoadSceneMode::Additive).Result().scene.IsValid());
  EXPECT_EQ(engine::Log::Count("Tried to load, loaded scene!"), 2u);

  const auto unload = system->UnloadSceneAsync("Rigged");
  ASSERT_TRUE(unload.IsDone());
  EXPECT_FALSE(unload.Result()) << "the only scene is not unloaded";
  EXPECT_TRUE(first.Result().scene.isLoaded());
}

TEST_F(Streaming, UnloadingAllAdditiveScenesReportsOneRisingFractionAndKeepsTheLast) {
  for (const char* key : {"Puzzle", "Rigged"}) {
    const auto load = system->LoadSceneAsync(key, LoadSceneMode::Additive);
    ASSERT_TRUE(Finish(load));
  }
  std::vector<float> progress;
  const auto unload = system->UnloadAllAddtiveScenesAsync([&](float p) { progress.push_back(p); });
  ASSERT_TRUE(Finish(unload));
  EXPECT_TRUE(unload.Result());
  EXPECT_EQ(SceneLoadManager::LoadedCount(), 1u);
  ASSERT_FALSE(progress.empty());
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_GE(progress.front(), 0.0f);
  EXPECT_LT(progress.back(), 1.0f);
}

TEST_F(Streaming, AHeldReferenceLoadsOnceAndReleasesOneByOneOrAll) {
  const AssetReferenceMaterial red("BodyRed");
  std::vector<float> progress;
  const auto load = system->LoadAssetAsync(red, [&](float p) { progress.push_back(p); });
  ASSERT_TRUE(Finish(load));
  ASSERT_NE(load.Result(), nullptr);
  EXPECT_EQ(load.Result()->name, "BodyRed");
  EXPECT_EQ(load.Result()->color, engine::Color::Hex(0xFF5D5D));
  EXPECT_FALSE(progress.empty());
  EXPECT_EQ(engine::AssetStreaming::referenceCount("materials/BodyRed.json"), 1);

  // Another reference to the same key: a duplicate that fails and gives its own handle back.
  const AssetReferenceMaterial again("BodyRed");
  const auto duplicate = system->LoadAssetAsync(again);
  ASSERT_TRUE(Finish(duplicate));
  EXPECT_NE(duplicate.Error(), nullptr);
  EXPECT_EQ(engine::AssetStreaming::referenceCount("materials/BodyRed.json"), 1) << "the failed load leaked its handle";
  EXPECT_FALSE(again.IsValid());

  const AssetReferenceAtlas icons("Icons");
  const auto atlas = system->LoadAssetAsync(icons);
  const auto materials = system->LoadAssetAsync<engine::Material>({"vehicle", "body"}, engine::MergeMode::Intersection);
  ASSERT_TRUE(Finish(atlas));
  ASSERT_TRUE(Finish(materials));
  EXPECT_EQ(atlas.Result()->sprites.at("coin"), (engine::Rect{0, 0, 64, 64}));
  ASSERT_EQ(materials.Result().size(), 2u);

  system->ReleaseLoadedTargetAsset(red);
  EXPECT_FALSE(red.IsValid());
  EXPECT_EQ(engine::AssetStreaming::referenceCount("materials/BodyRed.json"), 1) << "the key list still holds it";
  system->ReleaseLoadedTargetAsset(AssetReferenceMaterial("Trim"));  // never loaded: nothing happens

  {
    const auto trim = system->LoadAssetAsync<engine::Material>({"Trim"}, engine::MergeMode::UseFirst);
    ASSERT_TRUE(Finish(trim));
  }
  EXPECT_EQ(engine::AssetStreaming::cachedAssetCount(), 4u);

  const auto released = system->ReleaseAllLoadedAssets();
  EXPECT_FALSE(icons.IsValid());
  EXPECT_EQ(engine::AssetStreaming::referenceCount("materials/BodyRed.json"), 0);
  ASSERT_TRUE(Finish(released));
  world.Step(2);
  // What only the loads held (the trim) is freed; what the test's tasks still share stays.
  EXPECT_EQ(engine::AssetStreaming::cachedAssetCount(), 3u);
}

TEST_F(Streaming, AComponentReferenceCompletesWithTheTemplatesComponentAndTheWaitEndsWithTheLoads) {
  const ComponentReference<OrvelGames::Vehicle::RiggedVehicle> bus("RiggedVehicle");
  const ComponentReference<OrvelGames::Vehicle::RiggedVehicle> wrong("Vehicle4");
  const auto load = system->LoadAssetAsync(bus);
  const auto refused = system->LoadAssetAsync(wrong);
  const auto locations = system->LoadResourceLocationsAsync(bus, "Template");
  const auto waiting = system->WaitTillAllCurrentOperationsFinish();
  EXPECT_FALSE(waiting.IsDone());
  ASSERT_TRUE(Finish(waiting));
  EXPECT_TRUE(load.IsDone() && refused.IsDone() && locations.IsDone());
  ASSERT_EQ(load.Error(), nullptr);
  EXPECT_NE(load.Result(), nullptr);
  EXPECT_TRUE(bus.ValidateAsset(&load.Result()->gameObject()));
  EXPECT_FALSE(bus.ValidateAsset(std::string("Templates/RiggedVehicle")));
  EXPECT_NE(refused.Error(), nullptr) << "a block vehicle's template carries no RiggedVehicle";
  ASSERT_EQ(locations.Result().size(), 1u);
  EXPECT_EQ(locations.Result()[0].location, "template:RiggedVehicle");
  system->ReleaseLoadedTargetAsset(bus);
  EXPECT_FALSE(bus.IsValid());
}

TEST_F(Streaming, TexturesAndClipsLoadThroughTheirReferencesAndReleaseOneByOne) {
  const engine::Texture2D picture(4, 2, {10, 20, 30, 255});
  const std::vector<std::uint8_t> png = picture.EncodeToPNG();
  std::ofstream(world.dataDir() / "badge.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  const std::vector<std::uint8_t> wav = engine::testing::WaveFile({}, engine::testing::Int16Bytes({0, 8000, 0, -8000}));
  std::ofstream(world.dataDir() / "pop.wav", std::ios::binary)
      .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
  engine::AssetStreaming::SetCatalog(engine::AssetCatalog::Parse(R"({"assets": [
      {"key": "Badge", "location": "badge.png", "type": "Texture", "labels": ["ui"]},
      {"key": "Pop", "location": "pop.wav", "type": "AudioClip", "labels": ["ui"]}]})", "test", world.dataDir()));

  const AssetReferenceTexture badge("Badge");
  const AssetReferenceAudioClip pop("Pop");
  EXPECT_TRUE(badge.KeyIsValid());
  EXPECT_FALSE(AssetReferenceTexture("Pop").KeyIsValid()) << "a clip is no texture";
  std::vector<float> progress;
  const auto texture = system->LoadAssetAsync(badge, [&](float p) { progress.push_back(p); });
  const auto clip = system->LoadAssetAsync(pop);
  ASSERT_TRUE(Finish(system->WaitTillAllCurrentOperationsFinish()));
  ASSERT_EQ(texture.Error(), nullptr);
  ASSERT_EQ(clip.Error(), nullptr);
  EXPECT_FALSE(progress.empty());
  EXPECT_EQ(texture.Result()->Width(), 4);
  EXPECT_EQ(texture.Result()->GetPixel(3, 1), (engine::Color32{10, 20, 30, 255}));
  EXPECT_EQ(clip.Result()->Samples(), 4u);
  EXPECT_EQ(badge.Asset(), texture.Result());

  system->ReleaseLoadedTargetAsset(badge);
  EXPECT_FALSE(badge.IsValid());
  EXPECT_EQ(engine::AssetStreaming::referenceCount("badge.png"), 0);
  EXPECT_EQ(engine::AssetStreaming::referenceCount("pop.wav"), 1) << "the clip's reference still holds it";
  system->ReleaseLoadedTargetAsset(pop);
  EXPECT_EQ(engine::AssetStreaming::referenceCount("pop.wav"), 0);
}

}  // namespace
