// Engine: the frame loop and the owner of every live object. Engine::Step(realDelta) runs
// one frame in this order:
//   1. platform events (subsystems read them), pause / quit, queued scene loads and unloads
//   2. Start of new components
//   3. fixed sub-steps of Time::kFixedStep game time (FixedStep of subsystems: tweens that
//      move things, then physics contacts); the remainder carries over to the next frame
//   4. Update of every active and enabled component, in execution order
//   5. routines waiting for the next frame, for seconds, for a condition or a routine
//   6. FrameUpdate of subsystems (other tweens), the streaming scheduler, then the global
//      routine scheduler (Timing)
//   7. LateUpdate
//   8. routines waiting for the end of the frame (components', streaming's, Timing's)
//   9. destruction of objects destroyed this frame
//  10. Render of subsystems
// One engine exists at a time (Engine::Instance()).
#pragma once

#include "engine/core/Platform.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Subsystem.hpp"
#include "engine/routine/RoutineScheduler.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Component;
class GameObject;
class SceneManagerState;

// Where the last frame's time went (seconds of real time) and what it allocated.
struct FrameTimings {
  double simulation = 0.0;   // steps 1-9: events, starts, fixed steps, updates, routines, destruction
  double render = 0.0;       // step 10: draw lists built and submitted to the device
  double present = 0.0;      // the platform's end of frame: present, pacing
  long long allocations = 0; // heap allocations during the frame (when they are counted)
};

class Engine {
 public:
  explicit Engine(Platform& platform);
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  static Engine& Instance();
  static bool Exists();
  // Counts the engines made in this process, the current one included: each is a new run
  // of the game (tests make many).
  static std::uint64_t RunNumber();

  Platform& platform() { return *platformBackend; }

  // One frame; realDelta is the real time it stands for (seconds).
  void Step(double realDelta);
  // Steps with the platform's deltas until quit or `maxFrames` frames (0: no limit).
  void Run(std::int64_t maxFrames = 0);
  bool isRunning() const { return running; }
  bool isPaused() const { return paused; }
  const PlatformEvents& platformEvents() const { return events; }
  const FrameTimings& lastFrameTimings() const { return timings; }

  // Quitting: OnApplicationPause(true), then OnApplicationQuit, at the end of this frame.
  void RequestQuit() { quitRequested = true; }
  // Sends OnApplicationPause(value) to every awake component on an active object.
  void SetPaused(bool value);

  template <class T>
  T& Get() {
    const std::size_t id = SubsystemId<T>();
    if (id >= subsystems.size()) subsystems.resize(id + 1);
    if (!subsystems[id]) {
      subsystems[id] = std::make_unique<T>();
      AddActiveSubsystem(subsystems[id].get());
    }
    return static_cast<T&>(*subsystems[id]);
  }
  template <class T>
  T* Find() {
    const std::size_t id = SubsystemId<T>();
    return id < subsystems.size() ? static_cast<T*>(subsystems[id].get()) : nullptr;
  }

  RoutineScheduler& routines() { return componentRoutines; }
  RoutineScheduler& globalRoutines() { return timingRoutines; }
  // Streaming's own work (loads, their progress reports, tasks): Timing::KillAll never reaches it.
  RoutineScheduler& streamingRoutines() { return streamRoutines; }
  SceneManagerState& scenes() { return *sceneState; }

  const std::vector<GameObject*>& AllObjects() const { return objects; }
  std::size_t componentCount() const { return componentTotal; }

  // While a build scope is open (scene and prefab builders), new components wait; when the
  // outermost scope closes they wake (Awake, OnEnable) in execution order.
  class BuildScope {
   public:
    BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
    ~BuildScope();
  };

  // Object-model plumbing (GameObject, Component, SceneManager).
  void RegisterObject(GameObject& object);
  void OnComponentAdded(Component& component);
  void OnActivated(GameObject& object);
  void OnDeactivated(GameObject& object);
  void SetComponentEnabled(Component& component, bool value);
  void QueueDestroy(GameObject& object);
  void QueueDestroy(Component& component);
  void DestroyNow(GameObject& object);
  void DestroyNow(Component& component);

 private:
  template <class T>
  static std::size_t SubsystemId() {
    static const std::size_t id = nextSubsystemId++;
    return id;
  }
  static std::size_t nextSubsystemId;

  void AddActiveSubsystem(Subsystem* s);
  void Wake(Component& c);
  void Enable(Component& c);
  void Disable(Component& c);
  void RunStarts();
  void MergePendingUpdates();
  void FlushDestroyed();
  void CompactLists();
  void EndBuildScope();
  void Quit();
  void DestroyAll();
  void CollectSubtree(GameObject& root, std::vector<GameObject*>& out);
  void CollectSubtree(GameObject& root, std::vector<Ref<GameObject>>& out);

  Platform* platformBackend;
  PlatformEvents events;
  FrameTimings timings;
  bool running = true;
  bool paused = false;
  bool quitRequested = false;
  double fixedAccumulator = 0.0;

  std::vector<std::unique_ptr<Subsystem>> subsystems;
  std::vector<Subsystem*> activeSubsystems;  // creation order
  std::vector<Subsystem*> fixedSubsystems;   // by fixedOrder()

  std::vector<GameObject*> objects;
  std::vector<Ref<GameObject>> subtreeScratch;  // a stack of subtrees being (de)activated
  std::vector<Component*> updateList;      // sorted by (order, sequence)
  std::vector<Component*> lateUpdateList;  // same
  std::vector<Component*> pendingUpdate;   // added since the last update phase
  std::vector<Component*> mergeScratch;    // the merge of pendingUpdate into a list
  std::vector<Component*> startQueue;
  std::vector<Component*> startBatch;
  std::vector<Component*> awaitingWake;    // created in the open build scope
  std::vector<GameObject*> destroyQueue;
  std::vector<Component*> componentDestroyQueue;
  std::vector<std::unique_ptr<GameObject>> graveyard;
  std::vector<std::unique_ptr<Component>> componentGraveyard;
  bool listsDirty = false;
  int buildDepth = 0;
  std::uint64_t nextSequence = 1;
  std::size_t componentTotal = 0;

  RoutineScheduler componentRoutines;
  RoutineScheduler timingRoutines;
  RoutineScheduler streamRoutines;
  std::unique_ptr<SceneManagerState> sceneState;

  friend class GameObject;
  friend class SceneManagerState;
};

}  // namespace engine
