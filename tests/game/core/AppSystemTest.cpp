// App settings: the frame-rate rule, what Initialize applies, and reading the settings asset
// with every way it can be wrong.
#include "game/core/AppSystem.hpp"

#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Application.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Screen.hpp"
#include "game/core/DataAssets.hpp"
#include "engine/pool/ObjectPool.hpp"
#include "engine/render/MeshCache.hpp"
#include "engine/render/RenderSystem.hpp"
#include "tests/support/World.hpp"

namespace OrvelGames::Systems::App {
namespace {

// Both conditions must hold. One core at 600 pixels gives 30, but 601 pixels, or a second core at
// 600, already gives 60.
TEST(AppSystemFrameRate, ThirtyOnlyOnASingleCoreDeviceAtMost600PixelsWide) {
  const struct {
    int cores;
    int width;
    int fps;
  } cases[] = {{1, 600, 30}, {1, 480, 30}, {1, 601, 60}, {2, 600, 60}, {8, 1080, 60}};
  for (const auto& c : cases) {
    EXPECT_EQ(AppSystem::DefaultFrameRate(c.cores, c.width), c.fps)
        << c.cores << " cores, " << c.width << " px";
  }
}

TEST(AppSystemStart, AppliesFrameRateLogFilterAndScreenAwake) {
  engine::testing::World world;
  // Set to false first, so that the true found below can only come from the system.
  engine::Application::SetScreenNeverSleeps(false);
  AppSettings settings = AppSettings::FromJson({{"engineLogType", "Warning"}, {"qualityLevel", "Low"}});
  engine::GameObject* object = engine::GameObject::Create("AppSystem");
  {
    // The component and its settings pointer are both set up inside the scope. No step follows, so
    // everything checked below must have been applied once the scope has closed.
    engine::Engine::BuildScope scope;
    object->AddComponent<AppSystem>()->appSettings = &settings;
  }
  // Cores and width are those of the machine running the test, so the expected rate comes from the
  // rule and is not a fixed number.
  EXPECT_EQ(
      engine::Application::targetFrameRate(),
      AppSystem::DefaultFrameRate(engine::Application::processorCount(), engine::Screen::width()));
  EXPECT_EQ(engine::Log::filter(), engine::LogLevel::Warning);
  EXPECT_TRUE(engine::Application::screenNeverSleeps());
  EXPECT_EQ(world.engine().Get<engine::RenderSystem>().quality().Current().name, "Low");

  // A rate set by hand is taken as it is, not limited to the 30 or 60 of the default rule.
  object->GetComponent<AppSystem>()->SetFrameRate(144);
  EXPECT_EQ(engine::Application::targetFrameRate(), 144);
  // Changed on the settings object alone, without a call to the system.
  settings.SetEngineLogType(engine::LogLevel::Error);
  EXPECT_EQ(engine::Log::filter(), engine::LogLevel::Error) << "applied at once";
}

// A component to run a routine on.
class Runner : public engine::Component {};

TEST(AppSystemCleanMemory, ReleasesWaitingPooledClonesAndMeshesNothingHolds) {
  engine::testing::World world;
  auto* app = engine::GameObject::Create("AppSystem")->AddComponent<AppSystem>();
  const engine::Prefab spark{"Spark", [](engine::GameObject&) {}};
  engine::ObjectPool& pool = engine::ObjectPool::Instance();
  engine::GameObject* kept = pool.Spawn(spark);
  // Kept is in use, so this spawn needs a second clone, which then waits in the pool; the next
  // line takes out that same clone and returns it.
  pool.Despawn(pool.Spawn(spark));
  pool.Despawn(pool.Spawn(spark));
  engine::MeshCache& meshes = engine::MeshCache::Instance();
  // The handle held here keeps this mesh in use. The result of the next Get is thrown away, so
  // only the cache still knows "Dropped".
  const auto held = meshes.Get("Held", [] { return engine::Mesh::Cube(); });
  meshes.Get("Dropped", [] { return engine::Mesh::Cube(); });
  // Measured and not assumed, since the cache may hold other meshes too.
  const std::size_t before = meshes.size();

  const engine::RoutineHandle clean =
      engine::GameObject::Create("Runner")->AddComponent<Runner>()->StartRoutine(app->CleanMemory());
  // The cleaning is a routine spread over steps, so its results count only after it has ended. If
  // it does not end in time, the test stops here.
  ASSERT_TRUE(world.StepUntil([&] { return !world.engine().routines().IsRunning(clean); }, 10));
  EXPECT_EQ(app->LastMemoryClean().pooledClones, 1u);  // the two despawned clones were one reused
  EXPECT_EQ(pool.WaitingCount(spark), 0u);
  EXPECT_TRUE(pool.IsSpawned(kept)) << "a clone in use stays";
  EXPECT_EQ(app->LastMemoryClean().meshes, 1u);
  EXPECT_EQ(meshes.size(), before - 1);
  // The function passed would build a new mesh, so getting the held one back shows that its entry
  // survived the cleaning.
  EXPECT_EQ(meshes.Get("Held", [] { return engine::Mesh::Cube(); }), held);
}

TEST(AppSettingsJson, DefaultsAndEveryField) {
  // An empty object is valid, and every field then keeps its default.
  const AppSettings defaults = AppSettings::FromJson(nlohmann::json::object());
  EXPECT_EQ(defaults.QualityLevel(), AppQuality::High);
  EXPECT_EQ(defaults.SaveFormat(), SaveFormat::JSON);
  EXPECT_EQ(defaults.EngineLogType(), engine::LogLevel::Info);
  const AppSettings set = AppSettings::FromJson(
      {{"qualityLevel", "Low"}, {"saveFormat", "Binary"}, {"engineLogType", "None"}});
  EXPECT_EQ(set.QualityLevel(), AppQuality::Low);
  EXPECT_EQ(set.SaveFormat(), SaveFormat::Binary);
  EXPECT_EQ(set.EngineLogType(), engine::LogLevel::None);
  EXPECT_EQ(ToString(AppQuality::Medium), "Medium");
}

// Wrong values, wrong types, null, a misspelled key and a document that is not an object are all
// refused; none falls back to a default in silence. The message must name the culprit.
TEST(AppSettingsJson, BadValuesNameTheField) {
  const struct {
    const char* json;
    const char* mentions;
  } cases[] = {
      {R"({"saveFormat": "Nodes"})", "saveFormat"},
      {R"({"saveFormat": 1})", "saveFormat"},
      {R"({"qualityLevel": "Ultra"})", "qualityLevel"},
      {R"({"engineLogType": null})", "engineLogType"},
      {R"({"saveFromat": "JSON"})", "saveFromat"},
      {R"([1, 2])", "not an object"},
  };
  for (const auto& c : cases) {
    try {
      AppSettings::FromJson(nlohmann::json::parse(c.json));
      // Without this line, a value that is wrongly accepted would let the test pass.
      ADD_FAILURE() << c.json << " was accepted";
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find(c.mentions), std::string::npos)
          << c.json << ": " << error.what();
    }
  }
}

// A second asset type, needed only to ask for a stored asset as the wrong type.
struct OtherAsset {
  static OtherAsset FromJson(const nlohmann::json&) { return {}; }
};

class DataAssetFiles : public ::testing::Test {
 protected:
  engine::testing::World world;
  // The registry is static and would carry its entries into the next test.
  void TearDown() override { DataAssets::Clear(); }

  std::filesystem::path File(const char* name, const char* text) {
    const auto path = world.dataDir() / name;
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // path is handed out.
    std::ofstream(path) << text;
    return path;
  }
};

TEST_F(DataAssetFiles, GoodFileIsReadOnce) {
  const auto path = File("AppSettings.json", R"({"saveFormat": "Binary"})");
  DataAssets::Register("AppSettings", path);
  EXPECT_EQ(DataAssets::Get<AppSettings>("AppSettings").SaveFormat(), SaveFormat::Binary);
  // With the file gone, the second Get can only answer from what the first one kept.
  std::filesystem::remove(path);
  EXPECT_EQ(DataAssets::Get<AppSettings>("AppSettings").SaveFormat(), SaveFormat::Binary);
  // The name is taken by an AppSettings; asking for it as another type is a programming error and
  // throws, unlike a broken file.
  EXPECT_THROW(DataAssets::Get<OtherAsset>("AppSettings"), std::logic_error);
}

TEST_F(DataAssetFiles, BrokenFilesAreReportedWithTheirNameAndGiveDefaults) {
  const struct {
    const char* name;
    const char* text;  // null: no file at all
    const char* problem;
  } cases[] = {
      {"truncated.json", R"({"saveFormat": )", "truncated.json"},
      {"value.json", R"({"saveFormat": "XML"})", "saveFormat"},
      {"missing.json", nullptr, "cannot be read"},
  };
  for (const auto& c : cases) {
    // Without text the path is registered but the file is never written.
    const auto path = c.text != nullptr ? File(c.name, c.text) : world.dataDir() / c.name;
    DataAssets::Register(c.name, path);
    // Cleared for each case, because exactly one entry is expected per broken file.
    engine::Log::ClearCapture();
    EXPECT_EQ(DataAssets::Get<AppSettings>(c.name).SaveFormat(), SaveFormat::JSON) << c.name;
    ASSERT_EQ(engine::Log::Captured().size(), 1u) << c.name;
    EXPECT_EQ(engine::Log::Captured()[0].level, engine::LogLevel::Error);
    const std::string& line = engine::Log::Captured()[0].text;
    // The message must give both the full path and the problem, so that the file can be found and
    // mended.
    EXPECT_NE(line.find(path.string()), std::string::npos) << line;
    EXPECT_NE(line.find(c.problem), std::string::npos) << line;
  }
  engine::Log::ClearCapture();
  // An unknown name does not throw either; it is reported in the log.
  DataAssets::Get<AppSettings>("Unregistered");
  EXPECT_TRUE(engine::Log::Contains("'Unregistered' is not registered"));
}

}  // namespace
}  // namespace OrvelGames::Systems::App
