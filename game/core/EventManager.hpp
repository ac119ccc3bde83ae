// EventManager: the synchronous, typed publish-subscribe bus. Handlers are (object, method)
// pairs kept in one list per event type; a send calls them on the sender's stack.
#pragma once

#include "game/core/CustomEvent.hpp"

#include <algorithm>
#include <concepts>
#include <cstddef>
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
    // Appends (object, Method) to the list of Method's event type unless it is already
    // there; a null object is ignored. A send reaches Method through a trampoline made for
    // it: one indirect jump per run of handlers of one method next to each other, and a
    // direct call per handler.
    template <auto Method, class Object>
    static void RegisterHandler(Object* object) {
        if (object != nullptr) {
            HandlersOf<Method>().Add(SlotFor<Method>(object));
        }
    }

    // Removes (object, Method) from the list of Method's event type, if there.
    template <auto Method, class Object>
    static void UnregisterHandler(Object* object) {
        if (object != nullptr) {
            HandlersOf<Method>().Remove(SlotFor<Method>(object));
        }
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

    // A handler as a send calls it. The trampoline is made once per method, so the pair is
    // also the handler's identity: the same object (named through any of its classes) and
    // the same method.
    template <class T>
    struct Slot {
        void* receiver;  // null once cleared during a send
        // Calls the receivers from `at` of `list` down to the first, skipping cleared ones.
        void (*invoke)(const std::vector<Slot>& list, std::size_t at, const T& eventData);

        bool operator==(const Slot&) const = default;
    };

    template <class Method>
    struct MethodTraits;
    template <class R, EventRecord T>
    struct MethodTraits<void (R::*)(const T&)> {
        using Receiver = R;
        using Event = T;
    };

    template <auto Method>
    using EventOf = typename MethodTraits<decltype(Method)>::Event;

    // Calls Method on the receiver at `at` and on each one of the same method just below it,
    // then hands the rest of the list to the trampoline of the slot below, as a tail call:
    // each trampoline's own jump predicts its successor, and the send keeps no loop of its
    // own. (An unoptimised build nests one frame per run instead.) Each slot is read at its
    // turn: a handler may clear one or add handlers, which can move the list.
    template <auto Method>
    static void Trampoline(const std::vector<Slot<EventOf<Method>>>& list, std::size_t at,
                           const EventOf<Method>& eventData) {
        using Receiver = typename MethodTraits<decltype(Method)>::Receiver;
        for (;;) {
            if (void* receiver = list[at].receiver) {
                (static_cast<Receiver*>(receiver)->*Method)(eventData);
            }
            if (at == 0) {
                return;
            }
            --at;
            const auto below = list[at].invoke;
            if (below != &Trampoline<Method>) {
                return below(list, at, eventData);
            }
        }
    }

    template <auto Method, class Object>
    static Slot<EventOf<Method>> SlotFor(Object* object) {
        using Receiver = typename MethodTraits<decltype(Method)>::Receiver;
        static_assert(std::derived_from<Object, Receiver>);
        return {static_cast<Receiver*>(object), &Trampoline<Method>};
    }

    template <class EventType>
    class EventHandlers;

    template <auto Method>
    static EventHandlers<EventOf<Method>>& HandlersOf() {
        return EventHandlers<EventOf<Method>>::instance();
    }

    template <class EventType>
    class EventHandlers {
    public:
        using Handler = Slot<EventType>;

        static EventHandlers& instance() { return _instance; }

        void Add(const Handler& handler) {
            if (!listed) {
                listed = true;
                Lists().push_back([](const void* receiver) { instance().RemoveReceiver(receiver); });
            }
            if (std::find(handlers.begin(), handlers.end(), handler) == handlers.end()) {
                handlers.push_back(handler);
            }
        }

        void Remove(const Handler& handler) {
            const auto found = std::find(handlers.begin(), handlers.end(), handler);
            if (found == handlers.end()) {
                return;
            }
            if (sendDepth == 0) {
                handlers.erase(found);
            } else {
                Clear(*found);
            }
        }

        void RemoveReceiver(const void* receiver) {
            if (sendDepth == 0) {
                std::erase_if(handlers, [receiver](const Handler& h) { return h.receiver == receiver; });
                return;
            }
            for (Handler& handler : handlers) {
                if (handler.receiver == receiver) {
                    Clear(handler);
                }
            }
        }

        // A handler added meanwhile lies above every position of a running send, and a
        // cleared slot keeps its place (and its method).
        void Send(const EventType& eventData) {
            const SendScope scope(*this);
            if (!handlers.empty()) {
                handlers.back().invoke(handlers, handlers.size() - 1, eventData);
            }
        }

        constexpr EventHandlers() = default;

    private:
        // Under a running send, whose positions must not move, a removed handler stays in
        // place without its receiver, and is dropped when the outermost send ends.
        void Clear(Handler& handler) {
            handler.receiver = nullptr;
            hasClearedSlots = true;
        }

        struct SendScope {
            explicit SendScope(EventHandlers& owner) : owner(owner) { ++owner.sendDepth; }
            ~SendScope() {
                if (--owner.sendDepth == 0 && owner.hasClearedSlots) {
                    std::erase_if(owner.handlers, [](const Handler& h) { return h.receiver == nullptr; });
                    owner.hasClearedSlots = false;
                }
            }
            SendScope(const SendScope&) = delete;
            SendScope& operator=(const SendScope&) = delete;

            EventHandlers& owner;
        };

        std::vector<Handler> handlers;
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
