// Textures and audio clips streamed by key: a PNG read over several frames with a rising
// fraction into its pixels, read and decoded once for loads asked at once or later, shared,
// released and freed with its device copy once nothing holds it; a WAV clip played on the
// recording audio device and kept while a source plays it; and files that are not what the
// catalogue says, failing their loads with the file and the problem.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/audio/AudioOutput.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/NullAudioDevice.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/TextureRegistry.hpp"
#include "engine/stream/AssetStreaming.hpp"
#include "tests/support/WaveFile.hpp"
#include "tests/support/World.hpp"

namespace {

using engine::AssetStreaming;
using engine::AsyncOperationStatus;

// Writes small media files, loads them by key through the streaming library and compares what
// arrives with what was written. One fixture prepares sound and deliberately mismatched files with
// a catalogue over them, and offers helpers that step the world until a load or a sweep is done.
// The tests then follow ownership: handles count as references, but a texture or clip also
// survives a sweep while a shared pointer, the renderer or an audio source holds it. Releasing the
// handles therefore has to come before a sweep can free anything, and is not enough by itself.
constexpr int kSide = 200;  // pixels of the test texture: noise, so its PNG spans several frames

// Binary mode keeps the bytes unchanged on platforms that translate line ends. The temporary
// stream closes with the statement, so the file is complete on return.
void Write(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

class StreamedMedia : public ::testing::Test {
 protected:
  engine::testing::World world;
  // Kept for the whole test as the reference that the decoded pixels are compared with.
  engine::Texture2D noise{kSide, kSide};

  void SetUp() override {
    AssetStreaming::Reset();
    // The fixed seed gives the same picture on each run. Random bytes hardly compress, which keeps
    // the PNG large enough to need several slices.
    std::mt19937 random(7);
    for (auto& byte : noise.Pixels()) byte = static_cast<std::uint8_t>(random());
    Write(world.dataDir() / "noise.png", noise.EncodeToPNG());
    // 2205 samples at 22050 Hz last 0.1 seconds. The wave changes sign every 25 samples, so one
    // period takes 50 samples, which is 441 Hz.
    std::vector<std::int16_t> tone(2205);
    for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<std::int16_t>(i % 50 < 25 ? 9000 : -9000);
    Write(world.dataDir() / "tone.wav", engine::testing::WaveFile({}, engine::testing::Int16Bytes(tone)));
    std::ofstream(world.dataDir() / "notes.txt") << "not a picture";
    // The atlas file itself lies inside the folder; only the texture name within it climbs out.
    std::ofstream(world.dataDir() / "climbing.json") << R"({"texture": "../../secret.png", "sprites": {}})";
    // Twelve bytes of RIFF and WAVE header with no chunk after them, so a reader recognises the
    // format but finds no fmt chunk.
    Write(world.dataDir() / "short.wav", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'});
    AssetStreaming::SetCatalog(engine::AssetCatalog::Parse(R"({"assets": [
        {"key": "Noise", "location": "noise.png", "type": "Texture"},
        {"key": "Tone", "location": "tone.wav", "type": "AudioClip"},
        {"key": "NotAPicture", "location": "notes.txt", "type": "Texture"},
        {"key": "PictureAsSound", "location": "noise.png", "type": "AudioClip"},
        {"key": "Empty", "location": "short.wav", "type": "AudioClip"},
        {"key": "Climbing", "location": "climbing.json", "type": "SpriteAtlas"}]})", "test", world.dataDir()));
  }
  void TearDown() override { AssetStreaming::Reset(); }

  // Steps the world until the handle is done, within a bound of 200, and returns the outcome so
  // that a test can assert it.
  template <class T>
  bool Finish(const engine::AsyncOperationHandle<T>& handle) {
    return world.StepUntil([&] { return handle.IsDone(); }, 200);
  }
  // Runs one complete sweep and returns the number of assets it freed. The sweep is an
  // asynchronous operation too, so it has to be stepped to its end before its result is read.
  int Sweep() {
    auto sweep = AssetStreaming::FreeUnreferencedAssets();
    Finish(sweep);
    return sweep.Result();
  }
};

TEST_F(StreamedMedia, ATextureStreamsOverFramesIntoItsPixelsAndIsFreedOnceNothingHoldsIt) {
  // A file longer than two slices needs at least three reads, which is what the count of fractions
  // below relies on. A smaller file stops the test here.
  ASSERT_GT(std::filesystem::file_size(world.dataDir() / "noise.png"), 2 * AssetStreaming::BYTES_PER_FRAME);
  auto first = AssetStreaming::LoadAssetAsync<engine::Texture2D>("Noise");
  auto second = AssetStreaming::LoadAssetAsync<engine::Texture2D>("Noise");  // at once: waits for the first's read
  std::vector<float> fractions;
  // The number of samples doubles as the frame limit, so a load that never finishes ends the loop
  // after 100 steps.
  while (!first.IsDone() && fractions.size() < 100) {
    fractions.push_back(first.CompletionFraction());
    world.Step();
  }
  ASSERT_EQ(first.Status(), AsyncOperationStatus::Succeeded) << first.FailureReason();
  EXPECT_GE(fractions.size(), 3u) << "a slice of the file per frame";
  EXPECT_TRUE(std::is_sorted(fractions.begin(), fractions.end()));
  EXPECT_GT(fractions.back(), 0.0f);
  EXPECT_LT(fractions.back(), 1.0f);
  std::shared_ptr<engine::Texture2D> texture = first.Result();
  EXPECT_EQ(texture->name, "Noise");
  ASSERT_EQ(texture->Width(), kSide);
  ASSERT_EQ(texture->Height(), kSide);
  // The comparison takes its length from the decoded pixels, so the size assertions above must
  // hold first to keep it within the reference picture.
  EXPECT_TRUE(std::equal(texture->Pixels().begin(), texture->Pixels().end(), noise.Pixels().begin()))
      << "the decoded pixels are the ones written, rows in the same order";

  ASSERT_TRUE(Finish(second));
  EXPECT_EQ(second.Result(), texture) << "decoded once, shared by both loads";
  auto third = AssetStreaming::LoadAssetAsync<engine::Texture2D>("Noise");
  ASSERT_TRUE(Finish(third));
  EXPECT_EQ(third.Result(), texture) << "later loads take it from the cache";
  // One reference for each of the three loads, although they share one decoded texture.
  EXPECT_EQ(AssetStreaming::referenceCount("noise.png"), 3);

  // Drawn (as a sprite is): the renderer keeps a device copy, which holds the texture too.
  engine::TextureRegistry& textures = engine::RenderSystem::Instance().textures();
  // The registry belongs to the engine and may already hold other textures, so the later check
  // compares with this starting size instead of zero.
  const std::size_t copies = textures.size();
  ASSERT_NE(textures.Add(texture), engine::TextureId::None);
  for (auto* handle : {&first, &second, &third}) AssetStreaming::Release(*handle);
  EXPECT_EQ(AssetStreaming::referenceCount("noise.png"), 0);
  // A reference count of zero is not enough: the local shared pointer still owns the texture, so
  // the sweep must leave it.
  EXPECT_EQ(Sweep(), 0) << "the test still holds the texture";
  std::weak_ptr<engine::Texture2D> gone = texture;
  // From here only the library and the renderer's device copy hold the texture, and the sweep has
  // to let go of both.
  texture.reset();
  EXPECT_EQ(Sweep(), 1);
  EXPECT_TRUE(gone.expired()) << "freed with its device copy";
  EXPECT_EQ(textures.size(), copies);
  EXPECT_EQ(AssetStreaming::cachedAssetCount(), 0u);
}

TEST_F(StreamedMedia, AStreamedClipPlaysOnTheDeviceAndStaysWhileASourceHoldsIt) {
  auto load = AssetStreaming::LoadAssetAsync<const engine::AudioClip>("Tone");
  ASSERT_TRUE(Finish(load));
  ASSERT_EQ(load.Status(), AsyncOperationStatus::Succeeded) << load.FailureReason();
  // Weak, so that the test itself does not keep the clip alive and spoil the sweeps below.
  std::weak_ptr<const engine::AudioClip> clip = load.Result();
  EXPECT_EQ(load.Result()->Name(), "Tone");
  EXPECT_EQ(load.Result()->Frequency(), 22050);
  EXPECT_NEAR(load.Result()->Length(), 0.1, 1e-3);

  // The check on played clips needs the recording device; with another one the cast gives null and
  // the test stops before using it.
  auto* device = dynamic_cast<engine::NullAudioDevice*>(&engine::AudioOutput::Instance().device());
  ASSERT_NE(device, nullptr);
  // Drops earlier records, so the single entry expected below can only come from this Play.
  device->ClearPlayed();
  auto* source = engine::GameObject::Create("Speaker")->AddComponent<engine::AudioSource>();
  source->SetClip(load.Result());
  source->Play();
  ASSERT_EQ(device->Played().size(), 1u);
  EXPECT_EQ(device->Played()[0].clip, "Tone");
  EXPECT_TRUE(source->IsPlaying());

  AssetStreaming::Release(load);
  EXPECT_EQ(Sweep(), 0) << "the source still holds the clip";
  EXPECT_FALSE(clip.expired());
  source->SetClip(nullptr);
  // The clip lasts 0.1 seconds, so 0.2 seconds takes playback past its end before the next sweep.
  world.StepSeconds(0.2);  // the voice has ended
  EXPECT_EQ(Sweep(), 1);
  EXPECT_TRUE(clip.expired());
}

TEST_F(StreamedMedia, AFileThatIsNotWhatItsEntrySaysFailsItsLoadNamingTheFileAndTheProblem) {
  const auto picture = AssetStreaming::LoadAssetAsync<engine::Texture2D>("NotAPicture");
  const auto pictureAsSound = AssetStreaming::LoadAssetAsync<const engine::AudioClip>("PictureAsSound");
  const auto empty = AssetStreaming::LoadAssetAsync<const engine::AudioClip>("Empty");
  // The key exists, but as an AudioClip. The look-up respects the requested type, so it finds
  // nothing, and the error names the key because no file was reached.
  const auto wrongKind = AssetStreaming::LoadAssetAsync<engine::Texture2D>("Tone");
  const auto climbing = AssetStreaming::LoadAssetAsync<engine::SpriteAtlas>("Climbing");
  // Plain base pointers let loads of different types share one table. The handles above stay in
  // scope and keep the operations alive.
  const struct {
    const engine::StreamOperationBase* load;
    const char* file;
    const char* problem;
  } cases[] = {
      {picture.op().get(), "notes.txt", "cannot decode image"},
      {pictureAsSound.op().get(), "noise.png", "neither a WAVE nor an Ogg Vorbis file"},
      {empty.op().get(), "short.wav", "without a fmt chunk"},
      {wrongKind.op().get(), "Tone", "no asset has the key"},
      {climbing.op().get(), "climbing.json", "\"texture\" is not the name of a file next to the atlas"},
  };
  // All five loads were started before the first step, so they run side by side and are waited for
  // together.
  world.StepUntil([&] { return std::all_of(std::begin(cases), std::end(cases), [](auto& c) { return c.load->done; }); });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(c.load->status, AsyncOperationStatus::Failed);
    EXPECT_NE(c.load->error.find(c.file), std::string::npos) << c.load->error;
    EXPECT_NE(c.load->error.find(c.problem), std::string::npos) << c.load->error;
  }
  EXPECT_EQ(AssetStreaming::cachedAssetCount(), 0u) << "nothing half-loaded is kept";
  world.Step(2);
}

}  // namespace
