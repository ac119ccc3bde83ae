// UiEvent: the listener list behind a widget's onClick / onValueChanged. Listeners run in the
// order they were added; one added during Invoke first runs on the next Invoke, one removed
// during Invoke does not run. Destroying the owner from a listener is safe.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns an id for RemoveListener.
  int AddListener(Listener listener) {
    const int id = ++state->nextId;
    state->entries.push_back({id, std::move(listener)});
    return id;
  }
  void RemoveListener(int id) {
    for (auto& entry : state->entries) {
      if (entry.id == id) entry.id = 0;
    }
    Compact();
  }
  void RemoveAllListeners() {
    for (auto& entry : state->entries) entry.id = 0;
    Compact();
  }
  std::size_t listenerCount() const {
    std::size_t n = 0;
    for (const auto& entry : state->entries) n += entry.id != 0 ? 1 : 0;
    return n;
  }

  void Invoke(Args... args) {
    // Held here so that the list outlives an owner destroyed by one of its listeners.
    std::shared_ptr<State> held = state;
    ++held->invoking;
    const std::size_t count = held->entries.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (held->entries[i].id == 0) continue;
      // A copy: the listener may add to the list and move the entries.
      Listener call = held->entries[i].call;
      call(args...);
    }
    --held->invoking;
    CompactState(*held);
  }

 private:
  struct Entry {
    int id;
    Listener call;
  };
  struct State {
    std::vector<Entry> entries;
    int nextId = 0;
    int invoking = 0;
  };

  static void CompactState(State& s) {
    if (s.invoking > 0) return;
    std::erase_if(s.entries, [](const Entry& e) { return e.id == 0; });
  }
  void Compact() { CompactState(*state); }

  std::shared_ptr<State> state = std::make_shared<State>();
};

}  // namespace engine
