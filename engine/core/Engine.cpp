// The frame loop and object lifetime.
#include "engine/core/Engine.hpp"

#include "engine/core/Allocations.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SceneManagerState.hpp"
#include "engine/core/SmallBlocks.hpp"
#include "engine/core/Time.hpp"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <stdexcept>

namespace engine {
namespace {

// Runs the frame's phases and decides when component hooks are called. A new component goes into
// pendingUpdate and, once awake and enabled, into startQueue; Step later starts it and merges it
// into the sorted update lists. Destruction has two stages: DestroyNow runs the hooks, sets
// destroyed and moves ownership to a graveyard, and FlushDestroyed frees the memory after the
// lists have dropped their pointers. Hooks may create, disable or destroy objects while a loop is
// running, so loops go by index and check flags or Refs again before each call.
Engine* current = nullptr;
std::uint64_t runs = 0;

// Lower order first, then lower instance id: order -999 runs before 0, and of two components with
// order 0, id 7 runs before id 9.
bool RunsBefore(const Component* a, const Component* b) {
  if (a->executionOrder() != b->executionOrder()) return a->executionOrder() < b->executionOrder();
  return a->GetInstanceID() < b->GetInstanceID();
}

}  // namespace

// Ids belong to the process, not to one engine. A type with id 3 asked for first in a new engine
// resizes subsystems to 4 and leaves slots 0 to 2 null until their types are asked for.
std::size_t Engine::nextSubsystemId = 0;

Engine::Engine(Platform& platform) : platformBackend(&platform) {
  // Thrown before current is changed; the destructor does not run for a failed constructor, so the
  // existing engine stays registered.
  if (current != nullptr) throw std::logic_error("only one Engine may exist at a time");
  current = this;
  ++runs;
  // The clock is static and outlives an engine, so each run has to reset it.
  Time::state = {};
  sceneState = std::make_unique<SceneManagerState>();
  // Routine frames, fingers and the like: their first ones come from the lists as well.
  SmallBlocks::Prefill(64, 64);  // cells copied for events and kept by the undo history
  SmallBlocks::Prefill(4, 1024);
  // A frame's input: the first key or touch of a run takes no heap memory.
  events.pointers.reserve(kReservedInputEvents);
  events.keys.reserve(kReservedInputEvents);
}

std::uint64_t Engine::RunNumber() { return runs; }

// Objects go first, because their OnDisable and OnDestroy hooks may still use subsystems, routines
// and scenes, and DestroyNow itself needs sceneState. The raw subsystem lists are emptied before
// their owners. current is cleared last so that Instance() still works during the teardown.
Engine::~Engine() {
  DestroyAll();
  componentRoutines.StopAll();
  timingRoutines.StopAll();
  streamRoutines.StopAll();
  activeSubsystems.clear();
  fixedSubsystems.clear();
  subsystems.clear();
  sceneState.reset();
  current = nullptr;
}

Engine& Engine::Instance() {
  // With NDEBUG defined this check disappears, so code that may run without an engine has to ask
  // Exists() first.
  assert(current != nullptr && "no Engine exists");
  return *current;
}

bool Engine::Exists() { return current != nullptr; }

void Engine::AddActiveSubsystem(Subsystem* s) {
  activeSubsystems.push_back(s);
  fixedSubsystems.push_back(s);
  // Stable, so equal fixedOrder values keep creation order: adding a second 0 to the orders 0, 10
  // puts it after the first 0 and before the 10.
  std::stable_sort(fixedSubsystems.begin(), fixedSubsystems.end(),
                   [](const Subsystem* a, const Subsystem* b) { return a->fixedOrder() < b->fixedOrder(); });
}

// ---- frame ------------------------------------------------------------------------------

void Engine::Step(double realDelta) {
  if (!running) return;
  using Clock = std::chrono::steady_clock;
  const Clock::time_point frameStart = Clock::now();
  // The frame's own allocations: those of the thread running it, not of workers meanwhile.
  const long long allocationsBefore = Allocations::threadCount();
  auto& t = Time::state;
  ++t.frameCount;
  // A negative delta becomes 0 and a long one is cut to the maximum, so a stall does not turn into
  // a burst of catch-up sub-steps. realtime below takes the uncut value.
  const float unscaled = static_cast<float>(std::clamp(realDelta, 0.0, static_cast<double>(Time::kMaximumDeltaTime)));
  t.realtime += realDelta;
  t.unscaledDeltaTime = unscaled;
  t.unscaledTime += unscaled;
  // A timeScale of 0 stops game time and the fixed sub-steps, but Update and the later phases
  // still run.
  t.deltaTime = unscaled * t.timeScale;
  t.time += t.deltaTime;

  // 1 (subsystem lists are walked by index: a hook may create another subsystem)
  events.Clear();
  platformBackend->PollEvents(events);
  for (std::size_t i = 0; i < activeSubsystems.size(); ++i) activeSubsystems[i]->OnPlatformEvents(events);
  // Pausing sets the flag and tells the components; the rest of the frame is not skipped.
  if (events.pause.has_value()) SetPaused(*events.pause);
  // Only ever raised here, so an earlier RequestQuit is not lost when the platform reports
  // nothing.
  if (events.quitRequested) quitRequested = true;
  // Comes before RunStarts, so components enabled by a scene built here get Start in this same
  // frame.
  sceneState->ProcessQueue();

  // 2
  RunStarts();

  // 3
  fixedAccumulator += t.deltaTime;
  // The step in double precision: frame deltas arrive as floats, and 12 float sub-steps of
  // 1/240 s come out a hair longer than a float 1/20 s frame.
  constexpr double step = 1.0 / 240.0;
  // Frames of 0.01 s give 2 sub-steps with about 0.00167 left, then 2 with 0.00333 left, then 3
  // with 0.00083 left. The 1e-7 lets a step that is short only by rounding run now instead of a
  // frame late.
  while (fixedAccumulator >= step - 1e-7) {
    fixedAccumulator -= step;
    for (std::size_t i = 0; i < fixedSubsystems.size(); ++i) fixedSubsystems[i]->FixedStep(Time::kFixedStep);
  }
  // That tolerance can leave a tiny negative remainder, which must not be carried over as a debt.
  if (fixedAccumulator < 0.0) fixedAccumulator = 0.0;

  // 4
  MergePendingUpdates();
  for (std::size_t i = 0; i < updateList.size(); ++i) {
    Component* c = updateList[i];
    // A component enabled for the first time during this phase is not started yet, so its first
    // Update waits for the next frame's RunStarts. One destroyed here is still allocated, which
    // keeps reading its flags valid.
    if (!c->destroyed && c->isEnabledState && c->started) c->Update();
  }

  // 5
  componentRoutines.Advance(RoutineScheduler::Pass::Frame);

  // 6
  for (std::size_t i = 0; i < activeSubsystems.size(); ++i) activeSubsystems[i]->FrameUpdate();
  streamRoutines.Advance(RoutineScheduler::Pass::Frame);
  timingRoutines.Advance(RoutineScheduler::Pass::Frame);

  // 7
  for (std::size_t i = 0; i < lateUpdateList.size(); ++i) {
    Component* c = lateUpdateList[i];
    // The list was filled in step 4, so a component created since then gets neither Update nor
    // LateUpdate until the next frame.
    if (!c->destroyed && c->isEnabledState && c->started) c->LateUpdate();
  }

  // 8
  componentRoutines.Advance(RoutineScheduler::Pass::EndOfFrame);
  streamRoutines.Advance(RoutineScheduler::Pass::EndOfFrame);
  timingRoutines.Advance(RoutineScheduler::Pass::EndOfFrame);

  // 9
  FlushDestroyed();

  // 10
  const Clock::time_point renderStart = Clock::now();
  // Runs after FlushDestroyed, so objects queued for destruction during the frame are gone before
  // anything is drawn.
  for (std::size_t i = 0; i < activeSubsystems.size(); ++i) activeSubsystems[i]->Render();
  const Clock::time_point presentStart = Clock::now();
  platformBackend->EndFrame();
  const Clock::time_point frameEnd = Clock::now();
  timings = {.simulation = std::chrono::duration<double>(renderStart - frameStart).count(),
             .render = std::chrono::duration<double>(presentStart - renderStart).count(),
             .present = std::chrono::duration<double>(frameEnd - presentStart).count(),
             .allocations = Allocations::threadCount() - allocationsBefore};

  // Left to the end so that the last frame is complete and presented before the quit hooks run.
  if (quitRequested) Quit();
}

void Engine::Run(std::int64_t maxFrames) {
  std::int64_t frames = 0;
  while (running && (maxFrames <= 0 || frames < maxFrames)) {
    Step(platformBackend->NextFrameDelta());
    ++frames;
  }
}

void Engine::SetPaused(bool value) {
  if (paused == value) return;
  paused = value;
  // Hooks may create or destroy objects, which changes the list. The copy fixes who is told, and
  // the Refs made from it turn null for objects destroyed on the way.
  std::vector<GameObject*> snapshot = objects;
  std::vector<Ref<GameObject>> refs(snapshot.begin(), snapshot.end());
  for (auto& ref : refs) {
    GameObject* go = ref.Get();
    if (go == nullptr || !go->activeInHierarchy()) continue;
    for (std::size_t i = 0; i < go->components.size(); ++i) {
      Component* c = go->components[i].get();
      if (c->awoken && !c->destroyed) c->OnApplicationPause(value);
    }
  }
}

void Engine::Quit() {
  // Sends nothing when the engine is already paused, so components do not hear of the same pause
  // twice.
  SetPaused(true);
  std::vector<Ref<GameObject>> refs(objects.begin(), objects.end());
  for (auto& ref : refs) {
    GameObject* go = ref.Get();
    if (go == nullptr || !go->activeInHierarchy()) continue;
    for (std::size_t i = 0; i < go->components.size(); ++i) {
      Component* c = go->components[i].get();
      if (c->awoken && !c->destroyed) c->OnApplicationQuit();
    }
  }
  // Set after the hooks, so they still see isRunning() as true; Step and Run stop from here on.
  running = false;
}

void Engine::RunStarts() {
  if (startQueue.empty()) return;
  // A Start hook may enable other components, which then enter the emptied startQueue and wait for
  // the next frame instead of changing the batch being walked.
  startBatch.swap(startQueue);
  startQueue.clear();
  // RunsBefore is a total order, so sorting needs no stability (nor a temporary buffer).
  std::sort(startBatch.begin(), startBatch.end(), RunsBefore);
  for (std::size_t i = 0; i < startBatch.size(); ++i) {
    Component* c = startBatch[i];
    if (c->destroyed) continue;
    // Also cleared for a component disabled before its Start: it is passed over here, and Enable
    // can queue it again later.
    c->startQueued = false;
    if (c->isEnabledState && !c->started) {
      // Set before the call, so being disabled and enabled again inside Start does not queue a
      // second one.
      c->started = true;
      c->Start();
    }
  }
  startBatch.clear();
}

void Engine::MergePendingUpdates() {
  if (pendingUpdate.empty()) return;
  // Must come before the sort and merge, so that no dead component enters the update lists.
  std::erase_if(pendingUpdate, [](const Component* c) { return c->destroyed; });
  std::sort(pendingUpdate.begin(), pendingUpdate.end(), RunsBefore);
  // Merged through a reused buffer: std::inplace_merge would take a temporary one.
  auto mergeInto = [this](std::vector<Component*>& list, bool Component::*flag) {
    mergeScratch.clear();
    auto next = list.begin();
    for (Component* c : pendingUpdate) {
      if (!(c->*flag)) continue;
      while (next != list.end() && RunsBefore(*next, c)) mergeScratch.push_back(*next++);
      // Everything that runs earlier has been copied by now. A list with orders -5, 0, 10 and a
      // newer component of order 0 gives -5, 0, new 0, 10.
      mergeScratch.push_back(c);
    }
    mergeScratch.insert(mergeScratch.end(), next, list.end());
    // The old list becomes the scratch buffer, so its capacity serves the next merge.
    list.swap(mergeScratch);
  };
  mergeInto(updateList, &Component::hasUpdate);
  mergeInto(lateUpdateList, &Component::hasLateUpdate);
  pendingUpdate.clear();
}

// ---- objects and components -------------------------------------------------------------

void Engine::RegisterObject(GameObject& object) {
  // A raw pointer that DestroyNow later hands to a unique_ptr in the graveyard, so the object must
  // come from new and have no other owner by then.
  objects.push_back(&object);
  sceneState->AddRoot(object, sceneState->activeHandle(), true);
}

void Engine::OnComponentAdded(Component& c) {
  ++componentTotal;
  // Listed even while inactive or waiting for a build scope; the update loops check its state
  // every frame.
  if (c.hasUpdate || c.hasLateUpdate) pendingUpdate.push_back(&c);
  if (buildDepth > 0) {
    c.awaitingBuild = true;
    awaitingWake.push_back(&c);
    return;
  }
  // On an inactive object Awake waits until OnActivated finds the component not yet awoken.
  if (c.owner->activeInHierarchy()) Wake(c);
}

void Engine::Wake(Component& c) {
  // Set before the hook, so an activation triggered inside Awake does not wake the component
  // twice.
  c.awoken = true;
  c.Awake();
  // Awake may have destroyed or disabled the component or deactivated its object, so all three are
  // checked again.
  if (!c.destroyed && c.isEnabled && c.owner->activeInHierarchy()) Enable(c);
}

void Engine::Enable(Component& c) {
  if (c.isEnabledState || c.destroyed) return;
  // Set before OnEnable, so a hook that disables its own component still gets the matching
  // OnDisable.
  c.isEnabledState = true;
  // Disabling and enabling again before the first Start leaves a single entry in the queue.
  if (!c.started && !c.startQueued) {
    c.startQueued = true;
    startQueue.push_back(&c);
  }
  c.OnEnable();
}

void Engine::Disable(Component& c) {
  if (!c.isEnabledState) return;
  // Cleared before the hook, so a nested disable does not call OnDisable again.
  c.isEnabledState = false;
  c.OnDisable();
}

void Engine::CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
  out.push_back(&root);
  // out grows while it is walked, starting at the root just added, so parents come before
  // children. A with children B and C, and D under B, gives A, B, C, D; entries already in out are
  // left alone.
  for (std::size_t i = out.size() - 1; i < out.size(); ++i) {
    for (Transform* child : out[i]->transform().GetChildren()) out.push_back(&child->gameObject());
  }
}

void Engine::CollectSubtree(GameObject& root, std::vector<Ref<GameObject>>& out) {
  out.emplace_back(&root);
  for (std::size_t i = out.size() - 1; i < out.size(); ++i) {
    for (Transform* child : out[i]->transform().GetChildren()) out.emplace_back(&child->gameObject());
  }
}

void Engine::OnActivated(GameObject& object) {
  // The subtree goes on top of a reused stack: a nested (de)activation adds its own above
  // and takes it off again, so entries are reached by index.
  const std::size_t base = subtreeScratch.size();
  CollectSubtree(object, subtreeScratch);
  for (std::size_t n = base; n < subtreeScratch.size(); ++n) {
    GameObject* go = subtreeScratch[n].Get();
    // Covers descendants switched off themselves and objects that an earlier hook has deactivated
    // again.
    if (go == nullptr || !go->activeInHierarchy()) continue;
    for (std::size_t i = 0; i < go->components.size(); ++i) {
      Component& c = *go->components[i];
      // Components of an open build scope are left to EndBuildScope, which wakes them in execution
      // order.
      if (c.destroyed || c.awaitingBuild) continue;
      if (!c.awoken) {
        Wake(c);
      } else if (c.isEnabled && go->activeInHierarchy()) {
        Enable(c);
      }
    }
  }
  // With entries 0 to 3 in use, a nested call adds from 4 on and cuts back to 4, leaving the outer
  // walk's entries in place.
  subtreeScratch.resize(base);
}

void Engine::OnDeactivated(GameObject& object) {
  const std::size_t base = subtreeScratch.size();
  CollectSubtree(object, subtreeScratch);
  for (std::size_t n = base; n < subtreeScratch.size(); ++n) {
    GameObject* go = subtreeScratch[n].Get();
    // A hook may have activated the object again, in which case its components must stay enabled.
    if (go == nullptr || go->activeInHierarchy()) continue;
    for (std::size_t i = 0; i < go->components.size(); ++i) {
      Component& c = *go->components[i];
      if (c.destroyed) continue;
      Disable(c);
      // Done for disabled components too: SetEnabled(false) leaves routines running, while
      // deactivation ends them.
      componentRoutines.StopAllOf(&c);
    }
  }
  subtreeScratch.resize(base);
}

void Engine::SetComponentEnabled(Component& c, bool value) {
  if (c.isEnabled == value || c.destroyed) return;
  // Stored even when no hook may run yet; Wake and OnActivated read it once the object is active.
  c.isEnabled = value;
  if (c.awaitingBuild || !c.awoken || !c.owner->activeInHierarchy()) return;
  if (value) {
    Enable(c);
  } else {
    Disable(c);
  }
}

void Engine::QueueDestroy(GameObject& object) {
  if (object.destroyed) return;
  // Destroying the same object twice in a frame queues it once. It stays live until
  // FlushDestroyed.
  if (std::find(destroyQueue.begin(), destroyQueue.end(), &object) == destroyQueue.end()) {
    destroyQueue.push_back(&object);
  }
}

void Engine::QueueDestroy(Component& component) {
  if (component.destroyed) return;
  if (std::find(componentDestroyQueue.begin(), componentDestroyQueue.end(), &component) ==
      componentDestroyQueue.end()) {
    componentDestroyQueue.push_back(&component);
  }
}

void Engine::DestroyNow(GameObject& root) {
  if (root.destroyed) return;
  std::vector<GameObject*> all;
  CollectSubtree(root, all);
  // The whole subtree is marked before any hook runs, so a hook that destroys one of these objects
  // again returns at once.
  for (GameObject* go : all) go->destroyed = true;

  for (GameObject* go : all) {
    // Every OnDisable comes before the first OnDestroy, so OnDestroy hooks find the whole subtree
    // disabled but still allocated.
    for (std::size_t i = 0; i < go->components.size(); ++i) Disable(*go->components[i]);
  }
  for (GameObject* go : all) {
    for (std::size_t i = 0; i < go->components.size(); ++i) {
      Component& c = *go->components[i];
      componentRoutines.StopAllOf(&c);
      if (c.awoken && !c.destroyed) {
        // Set before OnDestroy, so StartRoutine and SetComponentEnabled refuse the component from
        // inside the hook.
        c.destroyed = true;
        c.OnDestroy();
      }
      c.destroyed = true;
      c.ReleaseSlot();
      --componentTotal;
    }
  }
  // Detach from the hierarchy without running activation logic.
  Transform& t = root.transform();
  // Only the root is unlinked; links inside the subtree stay until FlushDestroyed clears them.
  if (Transform* parent = t.parent()) {
    auto& siblings = parent->children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), &t));
    t.parentNode = nullptr;
  } else {
    sceneState->RemoveRoot(root);
  }
  for (GameObject* go : all) {
    go->transform().ReleaseSlot();
    go->ReleaseSlot();
    // Ownership moves here without freeing, because update lists, queues and running hooks may
    // still point at the object.
    graveyard.emplace_back(go);
  }
  // One pass for the whole subtree: a level's content is tens of thousands of objects.
  std::erase_if(objects, [](const GameObject* go) { return go->destroyed; });
  listsDirty = true;
}

void Engine::DestroyNow(Component& c) {
  if (c.destroyed) return;
  Disable(c);
  componentRoutines.StopAllOf(&c);
  c.destroyed = true;
  if (c.awoken) c.OnDestroy();
  c.ReleaseSlot();
  --componentTotal;
  GameObject& go = *c.owner;
  for (auto it = go.components.begin(); it != go.components.end(); ++it) {
    if (it->get() == &c) {
      // A component may be destroying itself from one of its own methods, so its memory has to
      // outlast this call.
      componentGraveyard.push_back(std::move(*it));
      go.components.erase(it);
      break;
    }
  }
  listsDirty = true;
}

void Engine::FlushDestroyed() {
  // OnDestroy hooks may queue more, so this repeats until both queues are empty. Each queue is
  // moved out before it is walked, since those hooks push onto the member.
  while (!destroyQueue.empty() || !componentDestroyQueue.empty()) {
    auto components = std::move(componentDestroyQueue);
    componentDestroyQueue.clear();
    for (Component* c : components) DestroyNow(*c);
    auto queued = std::move(destroyQueue);
    destroyQueue.clear();
    for (GameObject* go : queued) DestroyNow(*go);
  }
  // Has to come before the graveyards are emptied, because it reads the destroyed flag of the very
  // components they own.
  if (listsDirty) CompactLists();
  // Children of destroyed objects are owned by the graveyard individually; clear their
  // links first so destructors do not touch freed siblings.
  for (auto& go : graveyard) go->transform().children.clear();
  graveyard.clear();
  componentGraveyard.clear();
}

void Engine::CompactLists() {
  auto dead = [](const Component* c) { return c->destroyed; };
  std::erase_if(updateList, dead);
  std::erase_if(lateUpdateList, dead);
  std::erase_if(pendingUpdate, dead);
  std::erase_if(startQueue, dead);
  std::erase_if(awaitingWake, dead);
  listsDirty = false;
}

Engine::BuildScope::BuildScope() { ++Engine::Instance().buildDepth; }

Engine::BuildScope::~BuildScope() {
  Engine& e = Engine::Instance();
  // A prefab built inside a scene takes the depth 1, 2, 1, 0, and only the last step wakes the
  // components.
  if (--e.buildDepth == 0) e.EndBuildScope();
}

void Engine::EndBuildScope() {
  // Moved out so that a build scope opened by an Awake hook gathers a batch of its own.
  std::vector<Component*> batch = std::move(awaitingWake);
  awaitingWake.clear();
  std::stable_sort(batch.begin(), batch.end(), RunsBefore);
  std::vector<Ref<Component>> refs(batch.begin(), batch.end());
  for (auto& ref : refs) {
    Component* c = ref.Get();
    if (c == nullptr) continue;
    // Cleared for the whole batch before the first Awake, so a hook that activates an object can
    // have OnActivated wake its components; the second pass skips those already awoken.
    c->awaitingBuild = false;
  }
  for (auto& ref : refs) {
    Component* c = ref.Get();
    if (c == nullptr || c->awoken) continue;
    if (c->owner->activeInHierarchy()) Wake(*c);
  }
}

void Engine::DestroyAll() {
  FlushDestroyed();
  // OnDestroy hooks may create objects, so this goes on until none are left. Climbing to the root
  // first destroys each tree as a whole.
  while (!objects.empty()) {
    GameObject* go = objects.back();
    while (go->transform().parent() != nullptr) go = &go->transform().parent()->gameObject();
    DestroyNow(*go);
  }
  FlushDestroyed();
}

}  // namespace engine
