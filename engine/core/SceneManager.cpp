// Scene loading and unloading, queued to the start of the next frame.
#include "engine/core/SceneManager.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneManagerState.hpp"
#include "engine/core/Time.hpp"

#include <algorithm>
#include <utility>

namespace engine {
namespace {

// Turns load and unload requests into queue entries stamped with the current frame; ProcessQueue
// later carries them out. A load runs the scene's builder and tells the listeners, an unload
// destroys the roots and drops the record. A Scene is only an integer handle looked up in the
// engine's one state object, so a handle whose record is gone reads as invalid. A record exists
// from the moment its load is queued but counts as loaded only once Load runs. Handles come from a
// rising counter and are not reused.
SceneManagerState& S() { return Engine::Instance().scenes(); }

std::string BareName(std::string_view path) {
  // The folder is cut first, so a dot in a folder name does no harm: "v1.2/Game" gives "Game".
  // Only the last extension goes: "a.b.scene" gives "a.b".
  std::size_t slash = path.find_last_of('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.find_last_of('.');
  if (dot != std::string_view::npos) name = name.substr(0, dot);
  return std::string(name);
}

}  // namespace

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
  if (done) {
    callback(*this);
    return;
  }
  completed.push_back(std::move(callback));
}

void AsyncOperation::Complete() {
  // Set before the callbacks run, so one that registers another callback has it called at once
  // instead of added to a list nobody will run again.
  done = true;
  progressValue = 1.0f;
  auto callbacks = std::move(completed);
  completed.clear();
  for (auto& callback : callbacks) callback(*this);
}

// ---- Scene ------------------------------------------------------------------------------

bool Scene::IsValid() const { return Engine::Exists() && S().Get(handle) != nullptr; }
bool Scene::isLoaded() const {
  const auto* r = Engine::Exists() ? S().Get(handle) : nullptr;
  // A queued scene already has a record, so IsValid can be true while this is still false.
  return r != nullptr && r->loaded;
}
const std::string& Scene::path() const {
  // Gives the returned reference something to bind to when there is no record. Otherwise it points
  // into the record and dangles once the unload erases that.
  static const std::string empty;
  const auto* r = Engine::Exists() ? S().Get(handle) : nullptr;
  return r != nullptr ? r->path : empty;
}
const std::string& Scene::name() const {
  static const std::string empty;
  const auto* r = Engine::Exists() ? S().Get(handle) : nullptr;
  return r != nullptr ? r->name : empty;
}
int Scene::buildIndex() const {
  const auto* r = Engine::Exists() ? S().Get(handle) : nullptr;
  return r != nullptr ? r->buildIndex : -1;
}
std::vector<GameObject*> Scene::GetRootGameObjects() const {
  const auto* r = Engine::Exists() ? S().Get(handle) : nullptr;
  return r != nullptr ? r->roots : std::vector<GameObject*>{};
}
int Scene::rootCount() const {
  const auto* r = Engine::Exists() ? S().Get(handle) : nullptr;
  return r != nullptr ? static_cast<int>(r->roots.size()) : 0;
}

// ---- SceneManagerState ------------------------------------------------------------------

SceneManagerState::SceneManagerState() {
  // Objects made before any scene loads live in an untitled scene.
  active = NewLoadedRecord("Untitled");
}

// The pointer stays good while other records come and go, because map nodes do not move; it ends
// when this record is erased.
SceneManagerState::Record* SceneManagerState::Get(int handle) {
  auto it = records.find(handle);
  return it == records.end() ? nullptr : &it->second;
}
const SceneManagerState::Record* SceneManagerState::Get(int handle) const {
  auto it = records.find(handle);
  return it == records.end() ? nullptr : &it->second;
}

int SceneManagerState::persistentHandle() {
  // Made on first use. Until then `persistent` is -1, which matches no record since handles start
  // at 1.
  if (persistent < 0) persistent = NewLoadedRecord("DontDestroyOnLoad");
  return persistent;
}

void SceneManagerState::AddRoot(GameObject& object, int handle, bool created) {
  Record* r = Get(handle);
  // An unknown scene, or one still queued, cannot take objects, so they go to the active scene.
  // This relies on `active` naming an existing record.
  if (r == nullptr || !r->loaded) r = Get(active);
  object.SetSceneHandle(r->handle);
  // A new object keeps room for objects that leave their parents for a while (a moving
  // vehicle's blocks); one leaving its parent takes that room and grows the list only when it
  // is full, so that happens without allocating once a scene is built.
  constexpr std::size_t ROOT_SLACK = 64;
  const std::size_t room = r->roots.capacity() - r->roots.size();
  // With 100 roots and room for 30 more, a new object reserves 100 * 2 + 64 = 264 places, while
  // one leaving its parent just uses one of the 30.
  if (created ? room < ROOT_SLACK : room == 0) r->roots.reserve(r->roots.size() * 2 + ROOT_SLACK);
  r->roots.push_back(&object);
}

void SceneManagerState::RemoveRoot(GameObject& object) {
  Record* r = Get(object.ownSceneHandle());
  if (r == nullptr) return;
  auto it = std::find(r->roots.begin(), r->roots.end(), &object);
  if (it != r->roots.end()) r->roots.erase(it);
}

// Gives 0 when the object's scene has no record, and the number of roots when the object is not
// among them.
int SceneManagerState::RootIndex(const GameObject& object) const {
  const Record* r = Get(object.ownSceneHandle());
  if (r == nullptr) return 0;
  auto it = std::find(r->roots.begin(), r->roots.end(), &object);
  return static_cast<int>(it - r->roots.begin());
}

void SceneManagerState::SetRootIndex(GameObject& object, int index) {
  Record* r = Get(object.ownSceneHandle());
  if (r == nullptr) return;
  auto it = std::find(r->roots.begin(), r->roots.end(), &object);
  if (it == r->roots.end()) return;
  r->roots.erase(it);
  // Clamped after the removal, so the index counts the other roots only. For A, B, C, moving A to
  // 5 clamps to 2 and gives B, C, A.
  index = std::clamp(index, 0, static_cast<int>(r->roots.size()));
  r->roots.insert(r->roots.begin() + index, &object);
}

int SceneManagerState::FindBuild(std::string_view pathOrName) const {
  for (std::size_t i = 0; i < buildList.size(); ++i) {
    // The first entry that matches either way wins, so of two scenes with the same bare name the
    // later one is reached only by its path.
    if (buildList[i].path == pathOrName || BareName(buildList[i].path) == pathOrName) return static_cast<int>(i);
  }
  return -1;
}

// The build index stays -1, which is how Load recognises a scene from outside the build list.
int SceneManagerState::NewLoadedRecord(std::string name) {
  Record r;
  r.handle = nextHandle++;
  r.name = std::move(name);
  r.loaded = true;
  records[r.handle] = r;
  return r.handle;
}

int SceneManagerState::NewRecord(int buildIndex) {
  Record r;
  r.handle = nextHandle++;
  r.buildIndex = buildIndex;
  r.path = buildList[static_cast<std::size_t>(buildIndex)].path;
  r.name = BareName(r.path);
  records[r.handle] = r;
  return r.handle;
}

void SceneManagerState::SetActive(int handle) {
  if (handle == active) return;
  const Scene previous{active};
  active = handle;
  // Listeners are called from a copy so that they may add or remove listeners; one removed during
  // the round is still called in it.
  auto listeners = activeListeners;
  for (auto& [id, listener] : listeners) listener(previous, Scene{handle});
}

void SceneManagerState::ProcessQueue() {
  if (queue.empty()) return;
  std::vector<Pending> due;
  std::vector<Pending> later;
  // Work queued in frame 7 runs in frame 8 at the earliest. Both lists keep the queue's order, so
  // a load comes before an unload requested after it.
  for (auto& p : queue) (p.frame < Time::frameCount() ? due : later).push_back(std::move(p));
  // Put back before anything runs, so requests made by builders and listeners join the new queue
  // and wait for a later frame.
  queue = std::move(later);
  for (const Pending& p : due) {
    if (p.load) {
      Load(p);
    } else {
      Unload(p.handle);
    }
    // Completes even when Unload found nothing to do, as for the second of two unloads of one
    // scene.
    if (p.operation) p.operation->Complete();
  }
}

void SceneManagerState::Load(const Pending& p) {
  // Marked loaded before the others go, so that Unload, when it closes the active scene, can find
  // this one to activate instead of making an "Untitled" one.
  Get(p.handle)->loaded = true;
  if (p.mode == LoadSceneMode::Single) {
    // Handles are collected first because Unload erases records, which would break a loop over the
    // map.
    std::vector<int> others;
    for (auto& [handle, r] : records) {
      if (r.loaded && handle != persistent && handle != p.handle) others.push_back(handle);
    }
    for (int handle : others) Unload(handle);
  }
  // Read after the unloads, which may have changed it. The swap below bypasses SetActive, so
  // listeners hear nothing of the temporary change.
  const int previousActive = active;
  {
    // New root objects of the builder go into the new scene.
    active = p.handle;
    Engine::BuildScope scope;
    buildList[static_cast<std::size_t>(p.buildIndex)].build(Scene{p.handle});
    active = previousActive;
  }
  const Record* current = Get(active);
  // An additive load normally leaves the active scene alone, but takes over from one outside the
  // build list, such as the "Untitled" scene of the start.
  if (p.mode == LoadSceneMode::Single || current == nullptr || !current->loaded || current->buildIndex < 0) {
    SetActive(p.handle);
  }
  auto listeners = loadedListeners;
  for (auto& [id, listener] : listeners) listener(Scene{p.handle}, p.mode);
}

void SceneManagerState::Unload(int handle) {
  Record* r = Get(handle);
  if (r == nullptr || !r->loaded) return;
  auto roots = r->roots;
  // Walks a copy, since destroying objects may change the record's own list, and goes from the
  // last root to the first.
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) Engine::Instance().DestroyNow(**it);
  r = Get(handle);
  r->loaded = false;
  r->roots.clear();
  if (active == handle) {
    int next = -1;
    // This scene is no longer marked loaded, so the search passes over it. The map is ordered by
    // handle, so the oldest remaining scene is chosen.
    for (auto& [h, rec] : records) {
      if (rec.loaded && h != persistent) {
        next = h;
        break;
      }
    }
    if (next < 0) next = NewLoadedRecord("Untitled");
    SetActive(next);
  }
  auto listeners = unloadedListeners;
  // The record still exists here, so listeners can read the name and path, but isLoaded is already
  // false and the roots are gone.
  for (auto& [id, listener] : listeners) listener(Scene{handle});
  // A scene loaded again gets a new record: without this, every level load would leave one.
  if (const Record* left = Get(handle); left != nullptr && !left->loaded) records.erase(handle);
}

// ---- SceneManager -----------------------------------------------------------------------

void SceneManager::SetBuildList(std::vector<SceneBuild> scenes) { S().buildList = std::move(scenes); }

bool SceneManager::IsValid(std::string_view pathOrName) { return S().FindBuild(pathOrName) >= 0; }

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(S().buildList.size()); }

Scene SceneManager::LoadScene(std::string_view pathOrName, LoadSceneMode mode) {
  auto& s = S();
  const int index = s.FindBuild(pathOrName);
  if (index < 0) {
    Log::Error("Scene '{}' couldn't be loaded because it is not in the build list", pathOrName);
    return {};
  }
  // Creating the record now lets the caller hold a handle, and read its name and path, before the
  // scene is built.
  const int handle = s.NewRecord(index);
  s.queue.push_back({true, index, mode, handle, Time::frameCount(), nullptr});
  return Scene{handle};
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view pathOrName, LoadSceneMode mode) {
  auto& s = S();
  const int index = s.FindBuild(pathOrName);
  if (index < 0) {
    Log::Error("Scene '{}' couldn't be loaded because it is not in the build list", pathOrName);
    return nullptr;
  }
  const int handle = s.NewRecord(index);
  auto op = std::make_shared<AsyncOperation>();
  op->target = Scene{handle};
  // Progress has no steps in between: it stays 0 until Complete sets it to 1.
  op->progressValue = 0.0f;
  s.queue.push_back({true, index, mode, handle, Time::frameCount(), op});
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene scene) {
  auto& s = S();
  const auto* r = s.Get(scene.handle);
  if (r == nullptr || scene.handle == s.persistent) return nullptr;
  bool queuedLoad = false;
  // A scene whose load is still queued may be unloaded too; its load entry stands earlier in the
  // queue, so it is built first and then removed.
  for (const auto& p : s.queue) queuedLoad = queuedLoad || (p.load && p.handle == scene.handle);
  if (!r->loaded && !queuedLoad) return nullptr;
  auto op = std::make_shared<AsyncOperation>();
  op->target = scene;
  s.queue.push_back({false, r->buildIndex, LoadSceneMode::Additive, scene.handle, Time::frameCount(), op});
  return op;
}

Scene SceneManager::GetActiveScene() { return Scene{S().active}; }

bool SceneManager::SetActiveScene(Scene scene) {
  auto& s = S();
  const auto* r = s.Get(scene.handle);
  // A scene that is still queued is refused.
  if (r == nullptr || !r->loaded) return false;
  s.SetActive(scene.handle);
  return true;
}

Scene SceneManager::GetSceneByName(std::string_view name) {
  for (auto& [handle, r] : S().records) {
    // When one scene is loaded several times, the oldest copy is returned.
    if (r.loaded && r.name == name) return Scene{handle};
  }
  return {};
}

Scene SceneManager::GetSceneByPath(std::string_view path) {
  for (auto& [handle, r] : S().records) {
    if (r.loaded && r.path == path) return Scene{handle};
  }
  return {};
}

int SceneManager::sceneCount() {
  int n = 0;
  for (auto& [handle, r] : S().records) n += (r.loaded && handle != S().persistent) ? 1 : 0;
  return n;
}

Scene SceneManager::GetSceneAt(int index) {
  for (auto& [handle, r] : S().records) {
    // Skips the same records as sceneCount, so 0 to sceneCount() - 1 each name a scene. With
    // handles 1, 3 (persistent) and 4, index 1 gives 4.
    if (!r.loaded || handle == S().persistent) continue;
    if (index-- == 0) return Scene{handle};
  }
  return {};
}

Scene SceneManager::persistentScene() { return Scene{S().persistentHandle()}; }

void SceneManager::MoveGameObjectToScene(GameObject& object, Scene scene) {
  auto& s = S();
  if (object.transform().parent() != nullptr || s.Get(scene.handle) == nullptr) return;
  // Must come before AddRoot, which overwrites the scene handle that RemoveRoot uses to find the
  // old list.
  s.RemoveRoot(object);
  s.AddRoot(object, scene.handle);
}

SceneListenerId SceneManager::AddSceneLoaded(std::function<void(Scene, LoadSceneMode)> listener) {
  const int id = S().nextListener++;
  S().loadedListeners.emplace_back(id, std::move(listener));
  return id;
}

SceneListenerId SceneManager::AddSceneUnloaded(std::function<void(Scene)> listener) {
  const int id = S().nextListener++;
  S().unloadedListeners.emplace_back(id, std::move(listener));
  return id;
}

SceneListenerId SceneManager::AddActiveSceneChanged(std::function<void(Scene, Scene)> listener) {
  const int id = S().nextListener++;
  S().activeListeners.emplace_back(id, std::move(listener));
  return id;
}

void SceneManager::RemoveListener(SceneListenerId id) {
  auto& s = S();
  // The three lists share one id counter, so an id matches in at most one of them.
  std::erase_if(s.loadedListeners, [id](const auto& e) { return e.first == id; });
  std::erase_if(s.unloadedListeners, [id](const auto& e) { return e.first == id; });
  std::erase_if(s.activeListeners, [id](const auto& e) { return e.first == id; });
}

}  // namespace engine
