// Asset and scene streaming through the framework's system, on a real engine with the shipped
// catalogue: scenes loaded by key once, the only scene kept, progress reported each frame
// below 1 and never for the finished state, one release and all, a second load of a held
// reference failing without leaking its handle, a release of what was never loaded, and the
// wait for everything in flight; textures and audio clips reached by their reference types.
#include "tests/support/World.hpp"

#include "content/registry.hpp"
#include "content/templates/IconAtlasArt.hpp"

#include "game/core/Orvel.hpp"
#include "game/flow/AssetLoadSystem.hpp"
#include "game/flow/AssetReferenceTypes.hpp"
#include "game/vehicles/RiggedVehicle.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/SceneManager.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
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

// Runs asset and scene loads on a live engine and checks what callers see: results, progress,
// warnings and reference counts. Most tests start a task through the system, step the world until
// it is done, then look at the counts that the streaming layer keeps per location. The scene and
// asset managers hold static state, so the fixture resets them before and after each test. Tasks
// that are still in scope share their assets, which matters wherever cached assets are counted.
class Streaming : public ::testing::Test {
 protected:
  engine::testing::World world;
  AssetLoadSystem* system = nullptr;

  // The managers are reset before the system is created, so it starts with no loads left over from
  // another test. The log is cleared last, which lets a test count warnings from zero.
  void SetUp() override {
    content::RegisterAll();
    SceneLoadManager::Reset();
    AssetLoadManager::Reset();
    system = engine::GameObject::Create("AssetLoadSystem")->AddComponent<AssetLoadSystem>();
    engine::Log::StartCapture();
    engine::Log::ClearCapture();
  }
  // The world is a member and is destroyed only after this returns, so the resets run while the
  // engine still exists.
  void TearDown() override {
    AssetLoadManager::Reset();
    SceneLoadManager::Reset();
  }
  // Loads move on as the world steps, so a test has to drive frames to see them end. The frame
  // limit turns a load that never ends into a failed assertion instead of a hang.
  template <class Task>
  bool Finish(const Task& task, int maxFrames = 600) {
    return world.StepUntil([&] { return task.IsDone(); }, maxFrames);
  }
};

TEST_F(Streaming, ASceneLoadsByKeyOnceAndTheOnlySceneStays) {
  std::vector<float> progress;
  const auto first = system->LoadSceneAsync("Rigged", LoadSceneMode::Additive, [&](float p) { progress.push_back(p); });
  // Asked for while the first load is still in flight: the key counts as taken from the request
  // on, not from completion. The refusal is finished at once, with an invalid scene and a warning.
  const auto second = system->LoadSceneAsync("Rigged", LoadSceneMode::Additive);
  EXPECT_TRUE(second.IsDone());
  EXPECT_FALSE(second.Result().scene.IsValid());
  EXPECT_EQ(engine::Log::Count("Tried to load, loaded scene!"), 1u);
  ASSERT_TRUE(Finish(first));
  EXPECT_TRUE(first.Result().scene.isLoaded());
  ASSERT_FALSE(progress.empty());
  // Sorted order allows equal neighbours, so a frame without headway may repeat its value.
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_LT(progress.back(), 1.0f) << "no call for the finished state";
  EXPECT_TRUE(SceneLoadManager::IsLoaded("Rigged"));

  // A key loaded already: the warning again, nothing loaded.
  EXPECT_FALSE(system->LoadSceneAsync("Rigged", LoadSceneMode::Additive).Result().scene.IsValid());
  EXPECT_EQ(engine::Log::Count("Tried to load, loaded scene!"), 2u);

  const auto unload = system->UnloadSceneAsync("Rigged");
  // No frame is stepped before this check: the refusal to unload the last scene is immediate.
  ASSERT_TRUE(unload.IsDone());
  EXPECT_FALSE(unload.Result()) << "the only scene is not unloaded";
  EXPECT_TRUE(first.Result().scene.isLoaded());
}

TEST_F(Streaming, UnloadingAllAdditiveScenesReportsOneRisingFractionAndKeepsTheLast) {
  // Each load is finished before the next begins, so two scenes are present when the unload starts
  // and one must be left.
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
  // The sequence must not fall back when work passes from one scene to another, as a fraction
  // counted per scene would.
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
  // Counts are kept by file location, not by key, hence the path here and the key in the
  // reference.
  EXPECT_EQ(engine::AssetStreaming::referenceCount("materials/BodyRed.json"), 1);

  // Another reference to the same key: a duplicate that fails and gives its own handle back.
  const AssetReferenceMaterial again("BodyRed");
  const auto duplicate = system->LoadAssetAsync(again);
  ASSERT_TRUE(Finish(duplicate));
  // The failure arrives through the task's error. The count must still be 1 afterwards: the
  // duplicate's own handle is returned and the first reference keeps its asset.
  EXPECT_NE(duplicate.Error(), nullptr);
  EXPECT_EQ(engine::AssetStreaming::referenceCount("materials/BodyRed.json"), 1) << "the failed load leaked its handle";
  EXPECT_FALSE(again.IsValid());

  const AssetReferenceAtlas icons("Icons");
  const auto atlas = system->LoadAssetAsync(icons);
  // Intersection takes only assets that carry both labels. BodyRed is among the two found, so its
  // count is now 2: one from the reference and one from this list.
  const auto materials = system->LoadAssetAsync<engine::Material>({"vehicle", "body"}, engine::MergeMode::Intersection);
  ASSERT_TRUE(Finish(atlas));
  ASSERT_TRUE(Finish(materials));
  EXPECT_EQ(atlas.Result()->sprites.at("coin"), (engine::Rect{0, 0, 64, 64}));
  ASSERT_EQ(materials.Result().size(), 2u);

  system->ReleaseLoadedTargetAsset(red);
  EXPECT_FALSE(red.IsValid());
  // Releasing the reference takes the count from 2 to 1, so the material stays loaded for the
  // list.
  EXPECT_EQ(engine::AssetStreaming::referenceCount("materials/BodyRed.json"), 1) << "the key list still holds it";
  system->ReleaseLoadedTargetAsset(AssetReferenceMaterial("Trim"));  // never loaded: nothing happens

  {
    // The inner scope ends this task before the final count, so from then on only the system holds
    // the trim. The tasks declared outside live to the end of the test and go on sharing their
    // results.
    const auto trim = system->LoadAssetAsync<engine::Material>({"Trim"}, engine::MergeMode::UseFirst);
    ASSERT_TRUE(Finish(trim));
  }
  EXPECT_EQ(engine::AssetStreaming::cachedAssetCount(), 5u) << "two materials, the trim, the atlas and its texture";

  // The next two checks come before any frame is stepped: references become invalid and counts
  // drop at the call itself, while the returned task covers the rest of the work.
  const auto released = system->ReleaseAllLoadedAssets();
  EXPECT_FALSE(icons.IsValid());
  EXPECT_EQ(engine::AssetStreaming::referenceCount("materials/BodyRed.json"), 0);
  ASSERT_TRUE(Finish(released));
  // Frames are stepped after the task is done, before the cache is counted. Of the five assets two
  // go, which leaves three.
  world.Step(2);
  // What only the loads held (the trim, the atlas's file) is freed; what the test's tasks still
  // share (the materials, the texture of the atlas the task holds) stays.
  EXPECT_EQ(engine::AssetStreaming::cachedAssetCount(), 3u);
}

TEST_F(Streaming, TheIconsAtlasLoadsByKeyWithItsTextureAndGivesItsThreeSprites) {
  const AssetReferenceAtlas icons("Icons");
  const auto load = system->LoadAssetAsync(icons);
  ASSERT_TRUE(Finish(load));
  ASSERT_EQ(load.Error(), nullptr);
  const std::shared_ptr<engine::SpriteAtlas> atlas = load.Result();
  // Must hold before the lines below read through the image.
  ASSERT_NE(atlas->image, nullptr);
  EXPECT_EQ(atlas->image->Width(), 128);
  EXPECT_EQ(atlas->image->Height(), 192);
  // The test never asked for the picture by itself; loading the atlas took this reference.
  EXPECT_EQ(engine::AssetStreaming::referenceCount("atlases/icons.png"), 1);

  // Each sprite's region of the texture (from its lower left) is the atlas's rectangle (from
  // the image's top), painted in the middle and clear in its corners.
  const struct {
    const char* name;
    engine::Rect uv;
  } cases[] = {{"coin", {0.0f, 128.0f / 192, 0.5f, 64.0f / 192}},
               {"star", {0.5f, 128.0f / 192, 0.5f, 64.0f / 192}},
               {"hand", {0.0f, 0.0f, 1.0f, 128.0f / 192}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<engine::UiSprite> sprite = icons.GetSprite(c.name);
    ASSERT_TRUE(sprite.has_value());
    EXPECT_NE(sprite->texture, engine::TextureId::None);
    // The vertical axis is flipped between the two. The coin's rectangle starts at the top with
    // height 64, so its region starts at (192 - 0 - 64) / 192 = 128/192 from the bottom.
    EXPECT_EQ(sprite->uv, c.uv);
    const engine::Rect& r = atlas->sprites.at(c.name);
    EXPECT_EQ(sprite->size, engine::Vector2(r.width, r.height));
    const int left = static_cast<int>(r.x);
    // Pixels are read from the bottom row up, so the rectangle's lower edge is turned over: for
    // the coin 192 - (0 + 64) = 128.
    const int bottom = 192 - static_cast<int>(r.y + r.height);
    // For the coin this is pixel (32, 160), the middle of its square.
    EXPECT_EQ(atlas->image->GetPixel(left + static_cast<int>(r.width) / 2, bottom + static_cast<int>(r.height) / 2).a, 255);
    // The corner probes sit one pixel inside the rectangle: (1, 129) here and (62, 190) on the
    // next line for the coin.
    EXPECT_EQ(atlas->image->GetPixel(left + 1, bottom + 1).a, 0);
    EXPECT_EQ(atlas->image->GetPixel(left + static_cast<int>(r.width) - 2, bottom + static_cast<int>(r.height) - 2).a, 0);
  }
  // A name that the atlas lacks gives an empty optional, not an error.
  EXPECT_FALSE(icons.GetSprite("gem").has_value());

  system->ReleaseLoadedTargetAsset(icons);
  EXPECT_FALSE(icons.IsValid());
  // Releasing the atlas must also let go of the picture that it brought in, so both locations fall
  // to zero.
  EXPECT_EQ(engine::AssetStreaming::referenceCount("atlases/icons.png"), 0);
  EXPECT_EQ(engine::AssetStreaming::referenceCount("atlases/Icons.json"), 0);
}

// The shipped picture is what the game's painters make of the atlas today (regenerate it with
// scripts/make-icon-atlas.sh when they change).
TEST_F(Streaming, TheShippedIconPictureMatchesTheGamesIconArt) {
  // These loads bypass the system and go straight to the streaming layer, so the test has to
  // release both handles itself.
  auto load = engine::AssetStreaming::LoadAssetAsync<engine::SpriteAtlas>("Icons");
  auto picture = engine::AssetStreaming::LoadAssetAsync<engine::Texture2D>("IconsTexture");
  ASSERT_TRUE(Finish(load));
  ASSERT_TRUE(Finish(picture));
  ASSERT_EQ(picture.Status(), engine::AsyncOperationStatus::Succeeded) << picture.FailureReason();
  // The painter works from the loaded atlas, so both pictures share one layout and can be compared
  // pixel by pixel.
  const std::shared_ptr<engine::Texture2D> painted = content::templates::PaintIconAtlas(*load.Result());
  const engine::Texture2D& shipped = *picture.Result();
  // Equal sizes are asserted because the loop indexes both pixel arrays by the length of the
  // first.
  ASSERT_EQ(shipped.Width(), painted->Width());
  ASSERT_EQ(shipped.Height(), painted->Height());
  const auto a = shipped.Pixels();
  const auto b = painted->Pixels();
  long difference = 0;
  for (std::size_t i = 0; i < a.size(); ++i) difference += std::abs(int(a[i]) - int(b[i]));
  // The mean leaves room for small rounding differences. At 128 by 192 with four channels there
  // are 98304 values, so the differences must add up to less than 49152.
  EXPECT_LT(static_cast<double>(difference) / static_cast<double>(a.size()), 0.5) << "mean difference per channel";
  engine::AssetStreaming::Release(load);
  engine::AssetStreaming::Release(picture);
}

TEST_F(Streaming, AComponentReferenceCompletesWithTheTemplatesComponentAndTheWaitEndsWithTheLoads) {
  const ComponentReference<OrvelGames::Vehicle::RiggedVehicle> bus("RiggedVehicle");
  // This key names a template without the wanted component, so its load has to end in an error,
  // not in a null result that passes for success.
  const ComponentReference<OrvelGames::Vehicle::RiggedVehicle> wrong("Vehicle4");
  const auto load = system->LoadAssetAsync(bus);
  const auto refused = system->LoadAssetAsync(wrong);
  const auto locations = system->LoadResourceLocationsAsync(bus, "Template");
  // Requested after the three operations above, so all of them are in flight or finished when it
  // starts. It must not be done at once, and no frame is stepped between its end and the check
  // that all three are done.
  const auto waiting = system->WaitTillAllCurrentOperationsFinish();
  EXPECT_FALSE(waiting.IsDone());
  ASSERT_TRUE(Finish(waiting));
  EXPECT_TRUE(load.IsDone() && refused.IsDone() && locations.IsDone());
  ASSERT_EQ(load.Error(), nullptr);
  EXPECT_NE(load.Result(), nullptr);
  EXPECT_TRUE(bus.ValidateAsset(&load.Result()->gameObject()));
  // The reference accepts an object that has the component, but refuses a path given as text even
  // when the name in it fits.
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
  // The stream is a temporary, destroyed at the end of the statement, so the file is closed and
  // complete before anything loads it.
  std::ofstream(world.dataDir() / "badge.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // Four samples of 16 bits, which is the length the loaded clip must report below.
  const std::vector<std::uint8_t> wav = engine::testing::WaveFile({}, engine::testing::Int16Bytes({0, 8000, 0, -8000}));
  std::ofstream(world.dataDir() / "pop.wav", std::ios::binary)
      .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
  // Takes the place of the shipped catalogue for this test. Its locations are relative to the
  // world's data directory, where the two files were just written.
  engine::AssetStreaming::SetCatalog(engine::AssetCatalog::Parse(R"({"assets": [
      {"key": "Badge", "location": "badge.png", "type": "Texture", "labels": ["ui"]},
      {"key": "Pop", "location": "pop.wav", "type": "AudioClip", "labels": ["ui"]}]})", "test", world.dataDir()));

  const AssetReferenceTexture badge("Badge");
  const AssetReferenceAudioClip pop("Pop");
  EXPECT_TRUE(badge.KeyIsValid());
  // The key exists in the catalogue, so it is the type that makes it invalid for this reference.
  EXPECT_FALSE(AssetReferenceTexture("Pop").KeyIsValid()) << "a clip is no texture";
  std::vector<float> progress;
  const auto texture = system->LoadAssetAsync(badge, [&](float p) { progress.push_back(p); });
  const auto clip = system->LoadAssetAsync(pop);
  // One wait covers both loads, so neither task has to be stepped on its own.
  ASSERT_TRUE(Finish(system->WaitTillAllCurrentOperationsFinish()));
  ASSERT_EQ(texture.Error(), nullptr);
  ASSERT_EQ(clip.Error(), nullptr);
  EXPECT_FALSE(progress.empty());
  EXPECT_EQ(texture.Result()->Width(), 4);
  EXPECT_EQ(texture.Result()->GetPixel(3, 1), (engine::Color32{10, 20, 30, 255}));
  EXPECT_EQ(clip.Result()->Samples(), 4u);
  // The reference hands out the same object that the task returned, not a second copy.
  EXPECT_EQ(badge.Asset(), texture.Result());

  system->ReleaseLoadedTargetAsset(badge);
  EXPECT_FALSE(badge.IsValid());
  EXPECT_EQ(engine::AssetStreaming::referenceCount("badge.png"), 0);
  // The two references are independent: giving back the texture must not touch the clip, whose
  // count falls to zero only with its own release.
  EXPECT_EQ(engine::AssetStreaming::referenceCount("pop.wav"), 1) << "the clip's reference still holds it";
  system->ReleaseLoadedTargetAsset(pop);
  EXPECT_EQ(engine::AssetStreaming::referenceCount("pop.wav"), 0);
}

}  // namespace
