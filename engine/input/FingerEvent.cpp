// Finger notification listeners.
#include "engine/input/FingerEvent.hpp"

#include <algorithm>

namespace engine {

// Keeps listeners in the order they were added and calls them by index. Removing one only zeroes
// its id; the entry is erased at once when no notification is running, otherwise when the
// outermost Invoke ends, so a binding is not destroyed in the middle of its own call. An empty
// callback gets id 0, which Remove ignores.
ListenerId FingerEvent::Add(Callback callback) {
  if (!callback) return 0;
  return Push(std::make_unique<CallbackBinding>(std::move(callback)));
}

ListenerId FingerEvent::Push(std::unique_ptr<Binding> binding) {
  const ListenerId id = nextId++;
  entries.push_back(Entry{id, std::move(binding)});
  return id;
}

void FingerEvent::Remove(ListenerId id) {
  if (id == 0) return;
  for (Entry& e : entries) {
    if (e.id == id) e.id = 0;
  }
  Compact();
}

void FingerEvent::Compact() {
  if (depth > 0) {
    dirty = true;
    return;
  }
  std::erase_if(entries, [](const Entry& e) { return e.id == 0; });
  dirty = false;
}

std::size_t FingerEvent::listenerCount() const {
  return static_cast<std::size_t>(std::count_if(entries.begin(), entries.end(), [](const Entry& e) { return e.id != 0; }));
}

void FingerEvent::Invoke(const Finger& finger) {
  struct DepthGuard {
    FingerEvent& event;
    explicit DepthGuard(FingerEvent& e) : event(e) { ++event.depth; }
    ~DepthGuard() {
      // Runs even if a listener throws, so depth returns to zero and later removals can erase
      // again.
      if (--event.depth == 0 && event.dirty) event.Compact();
    }
  } guard(*this);
  // Fixed before the first call: with 3 entries, one added by a listener lands at index 3 and is
  // not reached.
  const std::size_t count = entries.size();
  for (std::size_t i = 0; i < count; ++i) {
    // By index: a listener added meanwhile may reallocate the list.
    if (entries[i].id == 0) continue;
    if (!entries[i].binding->Call(finger)) {
      entries[i].id = 0;
      dirty = true;
    }
  }
}

}  // namespace engine
