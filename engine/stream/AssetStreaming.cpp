// Asset streaming: loads over frames (one read of a file however many loads ask for it at
// once), the reference-counted cache, scene loads and unloads.
#include "engine/stream/AssetStreaming.hpp"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>

#include "engine/core/Log.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/TextureRegistry.hpp"
#include "engine/routine/Routine.hpp"
#include "engine/stream/StreamScheduler.hpp"

namespace engine {
namespace {

// Runs loads, scene changes and cache sweeps as routines that finish on a later frame, while the
// caller holds a handle to the shared operation. StartLoad checks each location, then takes the
// asset from the cache, finds a template or reads and decodes a file; once every location has
// worked, it counts references, stores the result and marks the operation done. ReleaseOperation
// only lowers those counts, and FreeUnreferencedAssets does the erasing. The catalogue, the cache
// and the set of files being read sit in one state behind S(), which takes no lock.
constexpr std::string_view TEMPLATE_PREFIX = "template:";

// `refs` counts the holds of successful loads; whoever else shares the asset shows only in the
// pointer's use count, so a sweep has to test both.
struct CacheEntry {
  std::shared_ptr<void> asset;
  int refs = 0;
  const Texture2D* texture = nullptr;  // the asset, when it is a texture
};

struct StreamingState {
  AssetCatalog catalog;
  std::map<std::string, CacheEntry, std::less<>> cache;  // by location
  std::set<std::string, std::less<>> reading;             // locations a load is reading now
};

StreamingState& S() {
  static StreamingState state;
  return state;
}

void Succeed(StreamOperationBase& op) {
  op.status = AsyncOperationStatus::Succeeded;
  op.percent = 1.0f;
  op.done = true;
}

}  // namespace

void AssetStreaming::SetCatalog(AssetCatalog catalog) { S().catalog = std::move(catalog); }
const AssetCatalog& AssetStreaming::catalog() { return S().catalog; }

void AssetStreaming::Fail(StreamOperationBase& op, std::string why) {
  Log::Warning("Asset streaming: {}", why);
  op.error = std::move(why);
  op.status = AsyncOperationStatus::Failed;
  op.done = true;
}

namespace {

// Reads the file a location names, a slice per frame, into `bytes`; the fraction of
// `op` goes from `from` to `to` meanwhile. False (with op failed) when it cannot be read.
Routine ReadFile(StreamOperationBase* op, std::filesystem::path path, std::string* bytes, float from, float to,
                 bool* ok) {
  std::ifstream in(path, std::ios::binary);
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  // `ec` has to be tested before `size` is used, since a failed file_size returns the largest
  // value. Directories are refused because some platforms let a stream open one.
  if (!in || ec || std::filesystem::is_directory(path)) {
    *ok = false;
    co_return;
  }
  bytes->resize(static_cast<std::size_t>(size));
  std::size_t read = 0;
  // A file of 160 KiB takes slices of 64, 64 and 32 KiB, one a frame; with `from` 0 and `to` 0.95
  // the first leaves `percent` at 0.38. An empty file skips the loop and counts as read.
  while (read < bytes->size()) {
    const std::size_t slice = std::min(AssetStreaming::BYTES_PER_FRAME, bytes->size() - read);
    in.read(bytes->data() + read, static_cast<std::streamsize>(slice));
    if (in.gcount() != static_cast<std::streamsize>(slice)) {
      *ok = false;
      co_return;
    }
    read += slice;
    op->percent = from + (to - from) * static_cast<float>(read) / static_cast<float>(bytes->size());
    co_await NextFrame{};
  }
  *ok = true;
}

}  // namespace

void AssetStreaming::StartLoad(std::shared_ptr<StreamOperationBase> op, std::vector<ResourceLocation> where,
                               std::string_view type, Decoder decode,
                               std::function<void(std::vector<std::shared_ptr<void>>&)> finish) {
  // Run takes everything by value because a coroutine's frame keeps its parameters across
  // suspensions, while a `string_view` could outlive its text. `keep` holds the operation alive
  // for the raw pointers here and in `finish`.
  struct Load {
    static Routine Run(std::shared_ptr<StreamOperationBase> keep, std::vector<ResourceLocation> where, std::string type,
                       Decoder decode, std::function<void(std::vector<std::shared_ptr<void>>&)> finish) {
      StreamOperationBase* op = keep.get();
      std::vector<std::shared_ptr<void>> loaded;
      co_await NextFrame{};  // every load takes a frame at least
      // Files share 0.95 of the fraction and Succeed adds the rest: with two, the second runs from
      // 0.475 to 0.95.
      const float share = where.empty() ? 1.0f : 0.95f / static_cast<float>(where.size());
      for (std::size_t i = 0; i < where.size(); ++i) {
        const ResourceLocation& entry = where[i];
        // LoadAssetAsync passes an entry with no location for an unknown key; its type is empty
        // too, so this test must come before the type test.
        if (entry.location.empty()) {
          Fail(*op, "no asset has the key \"" + entry.key + "\"");
          co_return;
        }
        if (!type.empty() && entry.type != type) {
          Fail(*op, "\"" + entry.key + "\" is a " + entry.type + ", not a " + type);
          co_return;
        }
        // A load of the same file in flight: wait for it, so that both share what it decodes.
        if (S().reading.contains(entry.location))
          co_await WaitWhile{[&entry] { return S().reading.contains(entry.location); }};
        // After a wait the entry may still be absent because the other load failed; this load then
        // reads the file itself.
        if (auto cached = S().cache.find(entry.location); cached != S().cache.end()) {
          loaded.push_back(cached->second.asset);
          continue;
        }
        // The destructor takes the location out of `reading` when the iteration ends, after the
        // asset is cached, and on each co_return below, so a failed load does not leave others
        // waiting.
        struct Reading {
          std::string location;
          ~Reading() { S().reading.erase(location); }
        } inFlight{entry.location};
        S().reading.insert(entry.location);
        std::shared_ptr<void> asset;
        if (entry.location.rfind(TEMPLATE_PREFIX, 0) == 0) {
          const Prefab* prefab = PrefabRegistry::Find(std::string_view(entry.location).substr(TEMPLATE_PREFIX.size()));
          if (prefab == nullptr) {
            Fail(*op, "no template is named \"" + entry.location.substr(TEMPLATE_PREFIX.size()) + "\"");
            co_return;
          }
          // Templates live in their registry: the cache holds them without owning them.
          asset = std::shared_ptr<void>(std::shared_ptr<void>(), const_cast<Prefab*>(prefab));
        } else {
          std::string bytes;
          bool ok = false;
          const float from = share * static_cast<float>(i);
          // `bytes` and `ok` live in this frame, which stays suspended until the reading routine
          // has finished with them.
          const RoutineHandle reading = StreamScheduler::RunRoutine(
              ReadFile(op, catalog().FileOf(entry), &bytes, from, from + share, &ok));
          co_await reading;
          if (!ok) {
            Fail(*op, catalog().FileOf(entry).string() + " cannot be read");
            co_return;
          }
          // DecoderOf gives an empty decoder for a kind without Decode, such as a template whose
          // location lacks the prefix.
          if (!decode) {
            Fail(*op, "a " + type + " cannot be decoded from a file");
            co_return;
          }
          try {
            asset = decode(bytes, entry);
          } catch (const std::exception& e) {
            Fail(*op, e.what());
            co_return;
          }
        }
        CacheEntry& cached = S().cache[entry.location];
        cached.asset = asset;
        if (entry.type == StreamedAsset<Texture2D>::TYPE) cached.texture = static_cast<const Texture2D*>(asset.get());
        loaded.push_back(std::move(asset));
      }
      // Counting waits until every entry has loaded, so a load that fails on its third file leaves
      // the first two cached without adding references. A location listed twice is counted twice
      // and given back twice.
      for (const ResourceLocation& entry : where) {
        ++S().cache[entry.location].refs;
        op->holds.push_back(entry.location);
      }
      finish(loaded);
      Succeed(*op);
    }
  };
  StreamScheduler::RunRoutine(Load::Run(std::move(op), std::move(where), std::string(type), std::move(decode), std::move(finish)));
}

// Keys that match nothing give a successful operation with an empty list. The catalogue is
// consulted after a frame's wait, so the routine needs its own copies of the arguments.
AsyncOperationHandle<std::vector<ResourceLocation>> AssetStreaming::LoadResourceLocationsAsync(
    const std::vector<std::string>& keys, MergeMode mode, const std::string& type) {
  auto op = std::make_shared<StreamOperation<std::vector<ResourceLocation>>>();
  struct Query {
    static Routine Run(std::shared_ptr<StreamOperation<std::vector<ResourceLocation>>> keep,
                       std::vector<std::string> keys, MergeMode mode, std::string type) {
      co_await NextFrame{};
      keep->result = catalog().Locate(keys, mode, type);
      Succeed(*keep);
    }
  };
  StreamScheduler::RunRoutine(Query::Run(op, keys, mode, type));
  return AsyncOperationHandle<std::vector<ResourceLocation>>(op);
}

namespace {

// Follows a scene manager's operation to its end.
Routine FollowScene(std::shared_ptr<StreamOperation<SceneInstance>> keep, std::shared_ptr<AsyncOperation> scene,
                    std::string what) {
  StreamOperation<SceneInstance>* op = keep.get();
  AsyncOperation* s = scene.get();
  // Null means that no scene operation was started. Fail is private to AssetStreaming, so the
  // fields are set here directly and no warning is logged.
  if (s == nullptr) {
    co_await NextFrame{};
    op->error = what;
    op->status = AsyncOperationStatus::Failed;
    op->done = true;
    co_return;
  }
  while (!s->isDone()) {
    op->percent = s->progress();
    co_await NextFrame{};
  }
  op->result = SceneInstance{s->scene()};
  Succeed(*op);
}

}  // namespace

AsyncOperationHandle<SceneInstance> AssetStreaming::LoadSceneAsync(const std::string& key, LoadSceneMode mode,
                                                                   bool, int) {
  auto op = std::make_shared<StreamOperation<SceneInstance>>();
  const std::optional<ResourceLocation> scene = catalog().FindScene(key);
  // A key absent from the catalogue is tried as a scene path or name itself; if IsValid refuses
  // it, FollowScene gets null and fails the operation.
  const std::string location = scene ? scene->location : key;
  std::shared_ptr<AsyncOperation> loading =
      SceneManager::IsValid(location) ? SceneManager::LoadSceneAsync(location, mode) : nullptr;
  StreamScheduler::RunRoutine(FollowScene(op, std::move(loading), "no scene has the key \"" + key + "\""));
  return AsyncOperationHandle<SceneInstance>(op);
}

AsyncOperationHandle<SceneInstance> AssetStreaming::UnloadSceneAsync(const SceneInstance& scene, bool) {
  auto op = std::make_shared<StreamOperation<SceneInstance>>();
  StreamScheduler::RunRoutine(FollowScene(op, SceneManager::UnloadSceneAsync(scene.scene), "the scene is not loaded"));
  return AsyncOperationHandle<SceneInstance>(op);
}

// Assets stay cached at zero references, so a later load can reuse them until a sweep. ClearResult
// drops the operation's own share, which would otherwise keep the use count too high for that
// sweep.
bool AssetStreaming::ReleaseOperation(StreamOperationBase* op) {
  if (op == nullptr || op->released) {
    Log::Warning("Asset streaming: release of an operation handle that is not valid");
    return false;
  }
  for (const std::string& location : op->holds)
    if (auto entry = S().cache.find(location); entry != S().cache.end() && entry->second.refs > 0) --entry->second.refs;
  op->holds.clear();
  op->ClearResult();
  op->released = true;
  return true;
}

AsyncOperationHandle<int> AssetStreaming::FreeUnreferencedAssets() {
  auto op = std::make_shared<StreamOperation<int>>();
  struct Sweep {
    static Routine Run(std::shared_ptr<StreamOperation<int>> keep) {
      co_await NextFrame{};
      // Unused: no handle holds it, and no one else shares it (templates are never owned) but
      // the device copy of a texture that was drawn, which goes with it.
      TextureRegistry& textures = RenderSystem::Instance().textures();
      keep->result = static_cast<int>(std::erase_if(S().cache, [&textures](const auto& item) {
        const CacheEntry& entry = item.second;
        if (entry.refs > 0) return false;
        const bool drawn = entry.texture != nullptr && textures.Find(*entry.texture) != TextureId::None;
        // The cache is one owner and a drawn texture's registry copy a second, so a drawn texture
        // also held by a component counts 3 and stays. A template's non-owning pointer counts 0,
        // so `refs` alone decides for it.
        if (entry.asset.use_count() > (drawn ? 2 : 1)) return false;
        // This has to happen before the entry is erased, while its asset still keeps the raw
        // `texture` pointer valid.
        if (drawn) textures.Remove(*entry.texture);
        return true;
      }));
      Succeed(*keep);
    }
  };
  StreamScheduler::RunRoutine(Sweep::Run(op));
  return AsyncOperationHandle<int>(op);
}

std::size_t AssetStreaming::cachedAssetCount() { return S().cache.size(); }

int AssetStreaming::referenceCount(const std::string& location) {
  const auto entry = S().cache.find(location);
  return entry == S().cache.end() ? 0 : entry->second.refs;
}

// Results already handed out keep their own shares of owned assets, but the catalogue is empty
// until SetCatalog is called again.
void AssetStreaming::Reset() { S() = StreamingState{}; }

}  // namespace engine
