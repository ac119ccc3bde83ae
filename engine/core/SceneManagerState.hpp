// SceneManagerState: the engine-owned data behind SceneManager (scene records, roots,
// queued loads and unloads, listeners). Internal to engine/core.
#pragma once

#include "engine/core/SceneManager.hpp"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class SceneManagerState {
 public:
  struct Record {
    int handle = -1;
    std::string path;
    std::string name;
    int buildIndex = -1;
    bool loaded = false;
    std::vector<GameObject*> roots;
  };

  SceneManagerState();

  Record* Get(int handle);
  const Record* Get(int handle) const;
  int activeHandle() const { return active; }
  int persistentHandle();

  // `created`: the object is new (not one leaving its parent).
  void AddRoot(GameObject& object, int handle, bool created = false);
  void RemoveRoot(GameObject& object);
  int RootIndex(const GameObject& object) const;
  void SetRootIndex(GameObject& object, int index);

  // Runs at the start of a frame: loads and unloads queued in an earlier frame.
  void ProcessQueue();
  bool HasPendingWork() const { return !queue.empty(); }

 private:
  friend class SceneManager;
  struct Pending {
    bool load = true;
    int buildIndex = -1;
    LoadSceneMode mode = LoadSceneMode::Single;
    int handle = -1;
    std::int64_t frame = 0;
    std::shared_ptr<AsyncOperation> operation;
  };

  int FindBuild(std::string_view pathOrName) const;
  int NewRecord(int buildIndex);
  // A scene outside the build list, loaded from the start: "Untitled" or the persistent one.
  int NewLoadedRecord(std::string name);
  void Load(const Pending& p);
  void Unload(int handle);
  void SetActive(int handle);

  std::vector<SceneBuild> buildList;
  std::map<int, Record> records;
  std::vector<Pending> queue;
  int nextHandle = 1;
  int active = -1;
  int persistent = -1;
  int nextListener = 1;
  std::vector<std::pair<int, std::function<void(Scene, LoadSceneMode)>>> loadedListeners;
  std::vector<std::pair<int, std::function<void(Scene)>>> unloadedListeners;
  std::vector<std::pair<int, std::function<void(Scene, Scene)>>> activeListeners;
};

}  // namespace engine
