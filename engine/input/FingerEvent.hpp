// FingerEvent: the listeners of one kind of finger notification (down, update or up).
// A listener is a callback (removed by the id Add returned) or an (object, method) pair
// (removed by the same pair; adding a pair twice keeps one). Listeners may add or remove
// listeners while a notification runs: removed ones are not called any more, added ones
// from the next notification on. A method bound on an engine object is skipped and
// dropped once that object is destroyed.
#pragma once

#include "engine/core/Object.hpp"
#include "engine/core/Ref.hpp"
#include "engine/input/Finger.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace engine {

using ListenerId = std::uint64_t;

class FingerEvent {
 public:
  using Callback = std::function<void(const Finger&)>;

  ListenerId Add(Callback callback);
  template <class T>
  ListenerId Add(T* object, void (T::*method)(const Finger&)) {
    MethodBinding<T> binding(object, method);
    for (const Entry& e : entries) {
      if (e.id != 0 && e.binding->Same(binding)) return e.id;
    }
    return Push(std::make_unique<MethodBinding<T>>(binding));
  }

  void Remove(ListenerId id);
  template <class T>
  void Remove(T* object, void (T::*method)(const Finger&)) {
    const MethodBinding<T> binding(object, method);
    for (Entry& e : entries) {
      if (e.id != 0 && e.binding->Same(binding)) e.id = 0;
    }
    Compact();
  }

  std::size_t listenerCount() const;

  // Calls every listener with the finger (TouchGestures sends the notifications).
  void Invoke(const Finger& finger);

 private:
  struct Binding {
    virtual ~Binding() = default;
    virtual bool Same(const Binding& other) const = 0;
    // False once the bound object is gone.
    virtual bool Call(const Finger& finger) = 0;
  };
  struct CallbackBinding final : Binding {
    explicit CallbackBinding(Callback c) : callback(std::move(c)) {}
    bool Same(const Binding&) const override { return false; }
    bool Call(const Finger& finger) override {
      callback(finger);
      return true;
    }
    Callback callback;
  };
  template <class T>
  struct MethodBinding final : Binding {
    using Handle = std::conditional_t<std::is_base_of_v<Object, T>, Ref<T>, T*>;
    MethodBinding(T* o, void (T::*m)(const Finger&)) : object(o), raw(o), method(m) {}
    bool Same(const Binding& other) const override {
      const auto* b = dynamic_cast<const MethodBinding*>(&other);
      return b != nullptr && b->raw == raw && b->method == method;
    }
    bool Call(const Finger& finger) override {
      T* target = nullptr;
      if constexpr (std::is_base_of_v<Object, T>) {
        target = object.Get();
      } else {
        target = object;
      }
      if (target == nullptr) return false;
      (target->*method)(finger);
      return true;
    }
    Handle object;
    const T* raw;
    void (T::*method)(const Finger&);
  };
  struct Entry {
    ListenerId id = 0;  // 0 once removed
    std::unique_ptr<Binding> binding;
  };

  ListenerId Push(std::unique_ptr<Binding> binding);
  // Erases removed entries unless a notification is running (it may be calling one).
  void Compact();

  std::vector<Entry> entries;
  ListenerId nextId = 1;
  int depth = 0;
  bool dirty = false;
};

}  // namespace engine
