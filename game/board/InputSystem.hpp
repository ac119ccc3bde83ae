// InputSystem: relays the pointer events of the full-screen InputCanvas to its listeners
// while its gate is open, and reports the first touch of each level with FirstInputEvent.
// The gate opens when a hand tutorial has finished appearing (or EnableInput, for a level
// that shows none) and closes when the level unloads.
#pragma once

#include "game/core/BaseSystem.hpp"
#include "game/core/events/LevelEvents.hpp"
#include "game/core/events/TutorialEvents.hpp"

#include "engine/core/Ref.hpp"
#include "engine/math/Math.hpp"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace OrvelGames::Systems::Input {

class InputCanvas;

// Callbacks kept in the order they were added; Remove takes the id Add returned. A listener
// removed while the list runs is not called any more; one added then waits for the next run.
template <class... Args>
class ListenerList {
 public:
  using Callback = std::function<void(Args...)>;
  using Id = std::uint64_t;

  Id Add(Callback callback) {
    entries.push_back({++lastId, std::move(callback)});
    return lastId;
  }
  void Remove(Id id) {
    for (Entry& e : entries) {
      if (e.id == id) e.id = 0;
    }
    if (running == 0) std::erase_if(entries, [](const Entry& e) { return e.id == 0; });
  }
  std::size_t size() const {
    std::size_t count = 0;
    for (const Entry& e : entries) count += e.id != 0 ? 1 : 0;
    return count;
  }
  void Invoke(Args... args) {
    ++running;
    const std::size_t end = entries.size();
    for (std::size_t i = 0; i < end; ++i) {
      if (entries[i].id == 0) continue;
      const Callback callback = entries[i].callback;  // the list may grow during the call
      callback(args...);
    }
    if (--running == 0) std::erase_if(entries, [](const Entry& e) { return e.id == 0; });
  }

 private:
  struct Entry {
    Id id = 0;
    Callback callback;
  };
  std::vector<Entry> entries;
  Id lastId = 0;
  int running = 0;
};

class InputSystem : public BaseSystem<InputSystem> {
 public:
  ListenerList<engine::Vector2> OnPanBegan;
  ListenerList<engine::Vector2> OnPanExecuting;
  ListenerList<engine::Vector2> OnPanEnded;
  ListenerList<engine::Vector2> OnTap;
  ListenerList<> OnDown;
  ListenerList<> OnUp;

  bool IsEnabled() const { return canGetInput; }
  bool IsFirstInputGiven() const { return isFirstInputGiven; }
  // Opens the gate for a level that shows no tutorial.
  void EnableInput() { canGetInput = true; }

  // Destroyed while the game shuts down, a system skips DeInitialize: its handlers must
  // not outlive it.
  ~InputSystem() override;

  void Initialize() override;
  void DeInitialize() override;
  void Start() override;

  void OnLevelLoaded(const Levels::Events::LevelLoadedEvent& e);
  void OnLevelUnloaded(const Levels::Events::LevelUnloadedEvent& e);
  void OnTutorialAppearingCompleted(const Tutorial::TutorialAppearingCompletedEvent& e);

  void PointerDown();
  void PointerUp();
  void PointerClick(engine::Vector2 point);
  void DragStart(engine::Vector2 delta);
  void DragExecuting(engine::Vector2 delta);
  void DragEnd(engine::Vector2 delta);

 private:
  void FirstInputCheck();
  InputCanvas* inputCanvas();

  engine::Ref<InputCanvas> _inputCanvas;
  bool isFirstInputGiven = false;
  bool canGetInput = false;
};

}  // namespace OrvelGames::Systems::Input
