// EventManager: the synchronous, typed publish-subscribe bus. Handlers are (object, method)
// pairs kept in one list per event type; a send calls them on the sender's stack.
#pragma once

#include "game/core/CustomEvent.hpp"

#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <cstring>
#include <vector>

namespace OrvelGames::Systems::EventSystem {

template <class T>
concept EventRecord = std::derived_from<T, CustomEvent>;

// Main thread only. The list of an event type is the static member of a class template,
// so a send reaches it without any look-up, and a send allocates nothing.
//
// Dispatch follows the event type named at the call site, never the record's dynamic
// class: a record sent as its own class reaches only the handlers of that class.
//
// A send walks the live list from the last registered handler down to the first.
// Changes made by handlers during a send:
// - a handler registered during a send is appended and first called by the next send;
// - a handler unregistered during a send is not called afterwards in that send, and
//   every handler still registered is called exactly once (nested sends included);
// - an exception from a handler leaves Send; earlier-registered handlers are skipped.
class EventManager {
public:
    // Appends (object, Method) to the list of its event type unless it is already there; a
    // null object is ignored. With the method as a template argument a send calls it
    // through a trampoline made for it: one direct call per handler.
    template <auto Method, class Object>
    static void RegisterHandler(Object* object) {
        if (object != nullptr) {
            HandlersOf<Method>().Add(CallbackFor<Method>(object));
        }
    }

    // Removes (object, Method) from the list of its event type, if there; the same handler
    // as one registered with the method as a run-time argument.
    template <auto Method, class Object>
    static void UnregisterHandler(Object* object) {
        if (object != nullptr) {
            HandlersOf<Method>().Remove(CallbackFor<Method>(object));
        }
    }

    // Appends (object, method) to the list of T unless it is already there. A null object
    // or method is ignored.
    template <EventRecord T, class Object, class Receiver>
        requires std::derived_from<Object, Receiver>
    static void RegisterHandler(Object* object, void (Receiver::*method)(const T&)) {
        if (object == nullptr || method == nullptr) {
            return;
        }
        EventHandlers<T>::instance().Add(MakeCallback<T, Receiver>(object, method));
    }

    // Removes the first callback equal to (object, method) from the list of T, if any.
    template <EventRecord T, class Object, class Receiver>
        requires std::derived_from<Object, Receiver>
    static void UnregisterHandler(Object* object, void (Receiver::*method)(const T&)) {
        if (object == nullptr || method == nullptr) {
            return;
        }
        EventHandlers<T>::instance().Remove(MakeCallback<T, Receiver>(object, method));
    }

    // Calls every handler of T with eventData, last registered first.
    template <EventRecord T>
    static void Send(const T& eventData) {
        EventHandlers<T>::instance().Send(eventData);
    }

    // Removes every callback of this receiver from every list. For an object that goes away
    // without unregistering (a system destroyed during shut-down), so that a later run in
    // the same process never calls it.
    static void UnregisterAll(const void* receiver) {
        for (void (*remove)(const void*) : Lists()) remove(receiver);
    }

private:
    // One remover per event type that has had a handler, added with its first handler.
    static std::vector<void (*)(const void*)>& Lists() {
        static std::vector<void (*)(const void*)> lists;
        return lists;
    }

    // A member function pointer's bytes, kept without its class so that callbacks of any
    // receiver class share one list. A callback is identified by receiver and bytes (the
    // event type is the list's): both ways of registering make the same handler.
    using MethodBytes = std::array<std::byte, 2 * sizeof(void*)>;

    template <class T>
    struct Callback {
        void* receiver;
        MethodBytes method;
        void (*invoke)(void* receiver, const MethodBytes& method, const T& eventData);

        bool operator==(const Callback& other) const {
            return receiver == other.receiver && method == other.method;
        }
    };

    template <class Method>
    struct MethodTraits;
    template <class R, EventRecord T>
    struct MethodTraits<void (R::*)(const T&)> {
        using Receiver = R;
        using Event = T;
    };

    // Calls the method held in the callback's bytes (registered at run time).
    template <class T, class Receiver>
    static void Invoke(void* receiver, const MethodBytes& methodBytes, const T& eventData) {
        void (Receiver::*method)(const T&) = nullptr;
        std::memcpy(&method, methodBytes.data(), sizeof method);
        (static_cast<Receiver*>(receiver)->*method)(eventData);
    }

    // Calls Method directly: made once per method, so the call needs no member pointer.
    template <auto Method>
    static void Trampoline(void* receiver, const MethodBytes&,
                           const typename MethodTraits<decltype(Method)>::Event& eventData) {
        (static_cast<typename MethodTraits<decltype(Method)>::Receiver*>(receiver)->*Method)(eventData);
    }

    // What a slot cleared during a send calls: nothing, so the send needs no test.
    template <class T>
    static void Skip(void*, const MethodBytes&, const T&) {}

    template <class T, class Receiver>
    static MethodBytes BytesOf(void (Receiver::*method)(const T&)) {
        static_assert(sizeof method <= sizeof(MethodBytes));
        MethodBytes bytes{};
        std::memcpy(bytes.data(), &method, sizeof method);
        return bytes;
    }

    template <class T, class Receiver>
    static Callback<T> MakeCallback(Receiver* receiver, void (Receiver::*method)(const T&)) {
        return {receiver, BytesOf(method), &Invoke<T, Receiver>};
    }

    template <auto Method, class Object>
    static Callback<typename MethodTraits<decltype(Method)>::Event> CallbackFor(Object* object) {
        using Receiver = typename MethodTraits<decltype(Method)>::Receiver;
        static_assert(std::derived_from<Object, Receiver>);
        return {static_cast<Receiver*>(object), BytesOf(Method), &Trampoline<Method>};
    }

    template <class EventType>
    class EventHandlers;

    template <auto Method>
    static EventHandlers<typename MethodTraits<decltype(Method)>::Event>& HandlersOf() {
        return EventHandlers<typename MethodTraits<decltype(Method)>::Event>::instance();
    }

    template <class EventType>
    class EventHandlers {
    public:
        static EventHandlers& instance() { return _instance; }

        void Add(const Callback<EventType>& callback) {
            if (!listed) {
                listed = true;
                Lists().push_back([](const void* receiver) { instance().RemoveReceiver(receiver); });
            }
            if (std::find(handlers.begin(), handlers.end(), callback) == handlers.end()) {
                handlers.push_back(callback);
            }
        }

        void Remove(const Callback<EventType>& callback) {
            const auto found = std::find(handlers.begin(), handlers.end(), callback);
            if (found == handlers.end()) {
                return;
            }
            if (sendDepth == 0) {
                handlers.erase(found);
                return;
            }
            // Positions must not move under a running send: clear the slot, so that no
            // send calls it, and drop it when the outermost send ends.
            *found = Callback<EventType>{nullptr, {}, &Skip<EventType>};
            hasClearedSlots = true;
        }

        void RemoveReceiver(const void* receiver) {
            for (Callback<EventType>& callback : handlers) {
                if (callback.receiver == receiver) callback = Callback<EventType>{};
            }
            if (sendDepth == 0) {
                std::erase_if(handlers, [](const Callback<EventType>& c) { return c.invoke == nullptr; });
            } else {
                hasClearedSlots = true;
            }
        }

        void Send(const EventType& eventData) {
            const SendScope scope(*this);
            for (auto i = static_cast<std::ptrdiff_t>(handlers.size()) - 1; i >= 0; --i) {
                // Read before the call: the handler may grow the list and move its elements.
                const Callback<EventType>& callback = handlers[static_cast<std::size_t>(i)];
                callback.invoke(callback.receiver, callback.method, eventData);
            }
        }

        constexpr EventHandlers() = default;

    private:
        struct SendScope {
            explicit SendScope(EventHandlers& owner) : owner(owner) { ++owner.sendDepth; }
            ~SendScope() {
                if (--owner.sendDepth == 0 && owner.hasClearedSlots) {
                    std::erase_if(owner.handlers,
                                  [](const Callback<EventType>& c) { return c.receiver == nullptr; });
                    owner.hasClearedSlots = false;
                }
            }
            SendScope(const SendScope&) = delete;
            SendScope& operator=(const SendScope&) = delete;

            EventHandlers& owner;
        };

        std::vector<Callback<EventType>> handlers;
        int sendDepth = 0;  // sends of this type in progress, nested ones included
        bool hasClearedSlots = false;
        bool listed = false;  // its remover is in Lists()

        static EventHandlers _instance;
    };
};

// Constant-initialised: no start-up order to depend on, and outlives every dynamically
// initialised object that might unregister while the process ends.
template <class EventType>
constinit EventManager::EventHandlers<EventType>
    EventManager::EventHandlers<EventType>::_instance{};

}  // namespace OrvelGames::Systems::EventSystem
