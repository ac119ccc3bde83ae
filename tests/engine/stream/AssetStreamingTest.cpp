// The streaming library on a real engine: catalogue errors naming the file and the entry, key
// and label look-ups by merge mode, a large file read over several frames with a rising
// fraction, reference counts and the freeing of what nothing references, and tasks.
#include "tests/support/World.hpp"

#include "engine/stream/AssetStreaming.hpp"
#include "engine/stream/Task.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using engine::AssetCatalog;
using engine::AssetStreaming;
using engine::MergeMode;

// Takes the streaming library from catalogue text up to finished tasks. The first two tests only
// parse catalogues from strings; the rest use a fixture that writes real files, installs a
// catalogue over them and steps a world until the operations finish. Catalogue and cache are
// reached through static calls, so the fixture resets them around each of its tests. Results are
// read after stepping, because loads, sweeps and waiting tasks finish over frames.
TEST(AssetCatalogTest, AMalformedCatalogueNamesItsFileAndTheProblem) {
  const struct {
    const char* json;
    const char* problem;
  } cases[] = {
      {"[1, 2]", "the catalogue is not an object"},
      {R"({"assets": [{"key": "A", "type": "Material"}]})", "assets[0] has no \"location\" text"},
      {R"({"assets": [{"key": "A", "location": "../secret.json", "type": "Material"}]})", "leaves the catalogue's folder"},
      {R"({"assets": [{"key": "A", "location": "/etc/passwd", "type": "Text"}]})", "leaves the catalogue's folder"},
      {R"({"scenes": [{"key": "S", "location": "a"}, {"key": "S", "location": "b"}]})", "scenes[1] repeats the key \"S\""},
      {"{", "not JSON"},
  };
  // The message must hold both the source name given to Parse, followed by a colon, and the
  // problem text. An accepted case is recorded without ending the loop, so the remaining cases are
  // still tried.
  for (const auto& c : cases) {
    try {
      AssetCatalog::Parse(c.json, "Catalog.json");
      ADD_FAILURE() << c.json << " was accepted";
    } catch (const engine::CatalogError& e) {
      EXPECT_NE(std::string(e.what()).find("Catalog.json: "), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
    }
  }
}

TEST(AssetCatalogTest, KeysAndLabelsMergeByMode) {
  const AssetCatalog catalog = AssetCatalog::Parse(R"({"assets": [
      {"key": "A", "location": "a.json", "type": "Material", "labels": ["red", "car"]},
      {"key": "B", "location": "b.json", "type": "Material", "labels": ["car"]},
      {"key": "C", "location": "c.json", "type": "Text", "labels": ["red"]}]})", "test");
  // Joins the found keys in the order Locate returns them, so one string checks selection, order
  // and duplicates together. An empty type filters nothing.
  const auto keys = [&](std::vector<std::string> k, MergeMode mode, std::string_view type = {}) {
    std::string found;
    for (const auto& e : catalog.Locate(k, mode, type)) found += e.key;
    return found;
  };
  EXPECT_EQ(keys({"car"}, MergeMode::None), "AB");
  // "nothing" matches no entry, so "red" is the first key that finds something and gives A and C.
  EXPECT_EQ(keys({"nothing", "red"}, MergeMode::UseFirst), "AC");
  // "red" finds A and C, "car" finds A and B. The union lists A once and keeps catalogue order;
  // the intersection leaves only A, which carries both labels.
  EXPECT_EQ(keys({"red", "car"}, MergeMode::Union), "ABC");
  EXPECT_EQ(keys({"red", "car"}, MergeMode::Intersection), "A");
  EXPECT_EQ(keys({"red"}, MergeMode::Union, "Text"), "C");
}

class Library : public ::testing::Test {
 protected:
  engine::testing::World world;
  void SetUp() override {
    AssetStreaming::Reset();
    // Three full slices and 10 bytes more need a fourth read, hence at least four frames. The
    // temporary stream closes at the end of the statement, so the file is complete before a load
    // opens it.
    std::ofstream(world.dataDir() / "big.txt") << std::string(3 * AssetStreaming::BYTES_PER_FRAME + 10, 'x');
    std::ofstream(world.dataDir() / "bad.json") << R"({"color": "red"})";
    AssetStreaming::SetCatalog(AssetCatalog::Parse(R"({"assets": [
        {"key": "Big", "location": "big.txt", "type": "Text"},
        {"key": "Bad", "location": "bad.json", "type": "Material"},
        {"key": "Gone", "location": "missing.txt", "type": "Text"}]})", "test", world.dataDir()));
  }
  void TearDown() override { AssetStreaming::Reset(); }
};

TEST_F(Library, ALargeFileLoadsOverFramesWithARisingFractionAndIsReferenceCounted) {
  auto first = AssetStreaming::LoadAssetAsync<engine::TextAsset>("Big");
  std::vector<float> fractions;
  int frames = 0;
  while (!first.IsDone() && frames < 100) {
    // Sampled before the step, so the last value comes from a load still under way and must stay
    // below 1.
    fractions.push_back(first.CompletionFraction());
    world.Step();
    ++frames;
  }
  ASSERT_EQ(first.Status(), engine::AsyncOperationStatus::Succeeded);
  EXPECT_GE(frames, 4) << "a slice of the file per frame";
  EXPECT_TRUE(std::is_sorted(fractions.begin(), fractions.end()));
  EXPECT_LT(fractions.back(), 1.0f);
  EXPECT_EQ(first.CompletionFraction(), 1.0f);
  EXPECT_EQ(first.Result()->text.size(), 3 * AssetStreaming::BYTES_PER_FRAME + 10);

  auto second = AssetStreaming::LoadAssetAsync<engine::TextAsset>("Big");
  world.StepUntil([&] { return second.IsDone(); });
  EXPECT_EQ(second.Result(), first.Result()) << "the cached asset is shared";
  // The count goes by location, not by key, and holds one reference per load.
  EXPECT_EQ(AssetStreaming::referenceCount("big.txt"), 2);

  EXPECT_TRUE(AssetStreaming::Release(first));
  EXPECT_FALSE(AssetStreaming::Release(first)) << "a second release is refused";
  EXPECT_FALSE(first.IsValid());
  // The refused second release must not lower the count again: 2 - 1 = 1.
  EXPECT_EQ(AssetStreaming::referenceCount("big.txt"), 1);
  auto sweep = AssetStreaming::FreeUnreferencedAssets();
  world.StepUntil([&] { return sweep.IsDone(); });
  EXPECT_EQ(sweep.Result(), 0) << "a handle still holds it";

  // A weak pointer watches the asset without keeping it alive.
  std::weak_ptr<engine::TextAsset> text = second.Result();
  AssetStreaming::Release(second);
  second = {};
  sweep = AssetStreaming::FreeUnreferencedAssets();
  world.StepUntil([&] { return sweep.IsDone(); });
  EXPECT_EQ(sweep.Result(), 1);
  EXPECT_TRUE(text.expired());
  EXPECT_EQ(AssetStreaming::cachedAssetCount(), 0u);
}

TEST_F(Library, UnknownKeysMissingFilesAndMalformedAssetsFailTheirLoads) {
  for (const char* key : {"Nothing", "Gone", "Bad"}) {
    // The two loads have different result types, so both are converted to the shared base
    // operation, which also keeps the operation alive after its temporary handle is gone. "Bad" is
    // asked for as a Material to match its entry, so that the load gets as far as the file's
    // content.
    const std::shared_ptr<engine::StreamOperationBase> load =
        key == std::string("Bad") ? std::shared_ptr<engine::StreamOperationBase>(AssetStreaming::LoadAssetAsync<engine::Material>(key).op())
                                  : AssetStreaming::LoadAssetAsync<engine::TextAsset>(key).op();
    world.StepUntil([&] { return load->done; });
    EXPECT_EQ(load->status, engine::AsyncOperationStatus::Failed) << key;
    EXPECT_FALSE(load->error.empty()) << key;
  }
  EXPECT_EQ(AssetStreaming::cachedAssetCount(), 0u);
}

TEST_F(Library, TasksCompleteOverFramesAndCarryTheirWorksFailure) {
  const auto answer = engine::Task<int>::Run([](engine::TaskState<int>& state) -> engine::Routine {
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    state.Complete(42);
  });
  // Waits on the other task and then builds on its result, 42 + 1 = 43. The first task is captured
  // by reference and declared earlier, so it outlives this one.
  const auto waiting = engine::Task<int>::Run([&answer](engine::TaskState<int>& state) -> engine::Routine {
    co_await answer.Wait();
    state.Complete(answer.Result() + 1);
  });
  EXPECT_FALSE(waiting.IsDone());
  world.StepUntil([&] { return waiting.IsDone(); }, 10);
  EXPECT_EQ(waiting.Result(), 43);
  // Without a co_await this body is a plain function, not a coroutine, so the exception leaves the
  // call itself. The task must be done without a single step and throw the same error when its
  // result is read.
  const auto failing = engine::Task<int>::Run([](engine::TaskState<int>&) -> engine::Routine {
    throw std::runtime_error("no luck");
  });
  EXPECT_TRUE(failing.IsDone());
  EXPECT_THROW(failing.Result(), std::runtime_error);
}

}  // namespace
