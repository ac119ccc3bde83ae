// Event bus: delivery order, changes to the handler list during a send, callback identity
// and dispatch by the type named at the call site.
#include "game/core/EventExtensions.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/events/LevelEvents.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using OrvelGames::Systems::EventSystem::CustomEvent;
using OrvelGames::Systems::EventSystem::EventManager;
using Log = std::vector<std::string>;

// A listener that logs its name on every call and then runs an optional hook. It listens
// through one of two methods (the second if `other`), so that a list can mix runs of one
// method with handlers of another. It unregisters when destroyed, as components do when
// disabled.
template <class E>
struct Probe {
    // The log is held by reference and must outlive the probe, which is why each test declares it
    // first.
    Probe(Log& log, std::string name) : log(log), name(std::move(name)) {}
    ~Probe() { Stop(); }
    // The bus knows a probe by its address. A copy would not be registered, and it would share the
    // log and name of the one that is.
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;

    void Listen() {
        if (other) {
            EventManager::RegisterHandler<&Probe::OnOther>(this);
        } else {
            EventManager::RegisterHandler<&Probe::OnEvent>(this);
        }
    }
    void Stop() {
        // Both methods are removed whatever `other` says, so a probe can be stopped at any time,
        // even if it never listened; removing a handler that is not registered has to be harmless.
        EventManager::UnregisterHandler<&Probe::OnEvent>(this);
        EventManager::UnregisterHandler<&Probe::OnOther>(this);
    }
    void OnEvent(const E&) {
        // The name is logged before the hook runs, so anything a nested send logs comes after the
        // handler that started it.
        log.push_back(name);
        if (hook) {
            hook();
        }
    }
    // Forwarding keeps the log the same for both methods while giving the bus a different method
    // to store.
    void OnOther(const E& e) { OnEvent(e); }

    // Read when Listen is called, so it has to be set before that; changing it later does not move
    // an existing registration.
    bool other = false;

    Log& log;
    std::string name;
    std::function<void()> hook;
};

// Each test sends its own event type, so lists never leak between tests.
struct OrderEvent : CustomEvent {};
struct RegisterEvent : CustomEvent {};
struct UnregisterEvent : CustomEvent {};
struct NestedEvent : CustomEvent {};
struct NestedUnregisterEvent : CustomEvent {};
struct ThrowEvent : CustomEvent {};
struct DuplicateEvent : CustomEvent {};
struct NullEvent : CustomEvent {};
struct IdentityEvent : CustomEvent {};
struct BaseReceiverEvent : CustomEvent {};
struct ForgetEvent : CustomEvent {};
struct ForgetOtherEvent : CustomEvent {};
struct ForgetDuringSendEvent : CustomEvent {};
struct RunsEvent : CustomEvent {};

TEST(EventManager, CallsHandlersLastRegisteredFirst) {
    Log log;
    // A send for a type that nobody has listened to yet must simply do nothing.
    EventManager::Send(OrderEvent());
    EXPECT_TRUE(log.empty());

    Probe<OrderEvent> a{log, "A"}, b{log, "B"}, c{log, "C"};
    a.Listen();
    b.Listen();
    c.Listen();
    EventManager::Send(OrderEvent());
    EventManager::Send(OrderEvent());
    EXPECT_EQ(log, (Log{"C", "B", "A", "C", "B", "A"}));
}

TEST(EventManager, HandlerRegisteredDuringSendIsCalledFromTheNextSend) {
    Log log;
    Probe<RegisterEvent> a{log, "A"}, b{log, "B"}, c{log, "C"};
    a.Listen();
    b.Listen();
    // The hook stays in place for the second send and registers C again while C is already listed,
    // so it also relies on duplicates being ignored.
    b.hook = [&] { c.Listen(); };

    EventManager::Send(RegisterEvent());
    // C joined while B was being called, yet this send goes on to A without it. In the next send C
    // is the newest handler and comes first.
    EXPECT_EQ(log, (Log{"B", "A"}));
    log.clear();
    EventManager::Send(RegisterEvent());
    EXPECT_EQ(log, (Log{"C", "B", "A"}));
}

// Each removal case is run against each layout of methods. Handlers are called from D down to A,
// so whether the target still appears in the first send depends on whether its turn has passed
// when the caller's hook runs.
TEST(EventManager, UnregisteringDuringSendCallsEveryRemainingHandlerOnce) {
    struct Case {
        const char* what;
        int caller;  // index into A, B, C, D (registered in that order)
        int target;
        // The log of the send in which the removal happens. With caller 3 (D) and target 1 (B), B
        // goes before its turn, giving D, C, A. With caller 1 and target 3, D has already run and
        // still shows here.
        Log firstSend;
        // The log of the send after that, where the target must be missing in every case and the
        // others keep their order.
        Log secondSend;
    };
    const Case cases[] = {
        {"first called removes itself", 3, 3, {"D", "C", "B", "A"}, {"C", "B", "A"}},
        {"middle removes itself", 1, 1, {"D", "C", "B", "A"}, {"D", "C", "A"}},
        {"last called removes itself", 0, 0, {"D", "C", "B", "A"}, {"D", "C", "B"}},
        {"removes one not yet called", 3, 1, {"D", "C", "A"}, {"D", "C", "A"}},
        {"removes the last one to call", 2, 0, {"D", "C", "B"}, {"D", "C", "B"}},
        {"removes one already called", 1, 3, {"D", "C", "B", "A"}, {"C", "B", "A"}},
    };
    // Which of A, B, C, D listen through the second method: handlers of one method next to
    // each other are called as a run, and a removal can split or join runs.
    const struct {
        const char* what;
        // Indexed like the probes, with A first, so {false, false, true, true} puts A and B in one
        // run and C and D in another.
        bool other[4];
    } layouts[] = {
        {"one method", {false, false, false, false}},
        {"alternating methods", {false, true, false, true}},
        {"two runs", {false, false, true, true}},
        {"a run cut by another method", {false, true, false, false}},
    };
    for (const auto& layout : layouts) {
        for (const Case& test : cases) {
            SCOPED_TRACE(::testing::Message() << layout.what << ": " << test.what);
            Log log;
            // The probes are made afresh for each combination, and their destructors empty the
            // list for this event type before the next one starts.
            Probe<UnregisterEvent> probes[] = {{log, "A"}, {log, "B"}, {log, "C"}, {log, "D"}};
            for (int i = 0; i < 4; ++i) {
                probes[i].other = layout.other[i];
                probes[i].Listen();
            }
            // A caller that did not remove itself runs this hook again in the second send, when
            // the target is already gone, so a repeated removal during a send is covered too.
            probes[test.caller].hook = [&probes, target = test.target] { probes[target].Stop(); };

            EventManager::Send(UnregisterEvent());
            EXPECT_EQ(log, test.firstSend);
            log.clear();
            EventManager::Send(UnregisterEvent());
            EXPECT_EQ(log, test.secondSend);
        }
    }
}

// Removals and registrations between sends split and join runs of one method.
TEST(EventManager, ChangesBetweenSendsKeepEveryHandlerCalledOnceInOrder) {
    Log log;
    Probe<RunsEvent> a{log, "A"}, b{log, "B"}, c{log, "C"}, d{log, "D"};
    // D listens through the second method, so once registered it separates the handlers before it
    // from those after it.
    d.other = true;
    a.Listen();
    b.Listen();
    c.Listen();
    b.Stop();  // out of the middle of a run
    EventManager::Send(RunsEvent());
    EXPECT_EQ(log, (Log{"C", "A"}));

    d.Listen();
    // B comes back as the newest handler, not in its old place. The list is now A, C, D, B; taking
    // A out leaves C, D, B, which is called as B, D, C.
    b.Listen();
    a.Stop();  // the first of a run
    log.clear();
    EventManager::Send(RunsEvent());
    EXPECT_EQ(log, (Log{"B", "D", "C"}));

    d.Stop();  // the method between two runs: they join
    // With D gone the list is C, B, and A is added at its end, so one run of three is called as A,
    // B, C.
    a.Listen();
    log.clear();
    EventManager::Send(RunsEvent());
    EXPECT_EQ(log, (Log{"A", "B", "C"}));
}

TEST(EventManager, NestedSendRunsToCompletionInsideTheHandler) {
    Log log;
    Probe<NestedEvent> a{log, "A"}, b{log, "B"}, c{log, "C"};
    a.Listen();
    b.Listen();
    c.Listen();
    bool nested = false;
    b.hook = [&] {
        // The flag lets only the first call of B send again; without it each nested send would
        // reach B and start another, without end.
        if (!nested) {
            nested = true;
            EventManager::Send(NestedEvent());
        }
    };

    EventManager::Send(NestedEvent());
    // The outer send logs C and B, the nested one then logs C, B, A in full, and the outer one
    // finishes with A.
    EXPECT_EQ(log, (Log{"C", "B", "C", "B", "A", "A"}));
}

TEST(EventManager, RemovalInNestedSendKeepsTheOuterSendInStep) {
    Log log;
    Probe<NestedUnregisterEvent> a{log, "A"}, b{log, "B"}, c{log, "C"};
    a.Listen();
    b.Listen();
    c.Listen();
    bool nested = false;
    c.hook = [&] {
        if (!nested) {
            nested = true;
            EventManager::Send(NestedUnregisterEvent());
        }
    };
    // This hook runs twice, once in the nested send, where it removes A, and once in the outer
    // send, where A is already gone. The outer send must not then call A or repeat a handler
    // because the list became shorter beneath it.
    b.hook = [&] { a.Stop(); };

    // Outer: C, then inside it the nested send C, B (which removes A); outer goes on to B.
    EventManager::Send(NestedUnregisterEvent());
    EXPECT_EQ(log, (Log{"C", "C", "B", "B"}));
}

TEST(EventManager, ThrowingHandlerStopsTheSendAndLeavesTheBusUsable) {
    Log log;
    Probe<ThrowEvent> a{log, "A"}, b{log, "B"}, c{log, "C"};
    a.Listen();
    b.Listen();
    c.Listen();
    b.hook = [] { throw std::runtime_error("handler failed"); };

    // The exception has to pass through Send to the caller. A comes after B and is therefore not
    // reached.
    EXPECT_THROW(EventManager::Send(ThrowEvent()), std::runtime_error);
    EXPECT_EQ(log, (Log{"C", "B"}));

    b.hook = nullptr;
    // Removing C after the broken-off send shows that the bus no longer counts itself as sending:
    // the removal takes effect, and the next send calls B and A once each.
    c.Stop();
    log.clear();
    EventManager::Send(ThrowEvent());
    EXPECT_EQ(log, (Log{"B", "A"}));
}

TEST(EventManager, SameCallbackIsKeptOnceAndRemovedByOneUnregister) {
    Log log;
    Probe<DuplicateEvent> a{log, "A"}, b{log, "B"};
    // B never listened, so this removes something that is not there, before the list has any
    // handler.
    b.Stop();
    a.Listen();
    // The second registration names the same object and method, so it adds no entry. If it did,
    // the log would hold A twice, and the single Stop below would leave one entry behind.
    a.Listen();
    EventManager::Send(DuplicateEvent());
    EXPECT_EQ(log, (Log{"A"}));

    a.Stop();
    log.clear();
    EventManager::Send(DuplicateEvent());
    EXPECT_TRUE(log.empty());
}

TEST(EventManager, UnregisterAllForgetsOneReceiverInEveryList) {
    Log log;
    Probe<ForgetEvent> gone{log, "gone"}, kept{log, "kept"};
    Probe<ForgetOtherEvent> goneToo{log, "goneToo"};
    gone.Listen();
    kept.Listen();
    goneToo.Listen();
    // The call names only the receiver, with no method or event type, so the bus has to search its
    // lists by address. `kept` shares a list with `gone` and must stay in it.
    EventManager::UnregisterAll(&gone);
    EventManager::UnregisterAll(&goneToo);
    EventManager::Send(ForgetEvent());
    EventManager::Send(ForgetOtherEvent());
    EXPECT_EQ(log, (Log{"kept"}));
}

TEST(EventManager, UnregisterAllDuringASendSkipsTheReceiverFromThenOn) {
    Log log;
    Probe<ForgetDuringSendEvent> a{log, "A"}, b{log, "B"}, c{log, "C"};
    a.Listen();
    b.Listen();
    c.Listen();
    // C is called first, so A is dropped before its turn and is missing from both sends. The
    // second send runs the hook again for a receiver that is no longer listed.
    c.hook = [&] { EventManager::UnregisterAll(&a); };
    EventManager::Send(ForgetDuringSendEvent());
    EventManager::Send(ForgetDuringSendEvent());
    EXPECT_EQ(log, (Log{"C", "B", "C", "B"}));
}

TEST(EventManager, NullObjectIsIgnored) {
    Log log;
    Probe<NullEvent> a{log, "A"};
    a.Listen();
    // The cast gives the null a type, which the template needs. An entry for it would make the
    // next send call a method on a null object; instead the log must show just A.
    EventManager::RegisterHandler<&Probe<NullEvent>::OnEvent>(static_cast<Probe<NullEvent>*>(nullptr));
    EventManager::Send(NullEvent());
    // Removing with a null object must leave A's entry for the same method alone, so A is called a
    // second time.
    EventManager::UnregisterHandler<&Probe<NullEvent>::OnEvent>(static_cast<Probe<NullEvent>*>(nullptr));
    EventManager::Send(NullEvent());
    EXPECT_EQ(log, (Log{"A", "A"}));
}

// Unlike Probe, this type does not unregister itself, so a test must remove its handlers before
// the objects go out of scope.
struct TwoHandlers {
    void OnFirst(const IdentityEvent&) { log->push_back(name + ".First"); }
    void OnSecond(const IdentityEvent&) { log->push_back(name + ".Second"); }
    Log* log;
    std::string name;
};

TEST(EventManager, CallbackIsIdentifiedByObjectAndMethod) {
    Log log;
    TwoHandlers x{&log, "x"}, y{&log, "y"};
    EventManager::RegisterHandler<&TwoHandlers::OnFirst>(&x);
    EventManager::RegisterHandler<&TwoHandlers::OnSecond>(&x);
    EventManager::RegisterHandler<&TwoHandlers::OnFirst>(&y);

    // Two entries each share one half of this identity: x with OnSecond, and OnFirst with y. Both
    // must survive. y.First was registered last and is therefore called first.
    EventManager::UnregisterHandler<&TwoHandlers::OnFirst>(&x);
    EventManager::Send(IdentityEvent());
    EXPECT_EQ(log, (Log{"y.First", "x.Second"}));

    EventManager::UnregisterHandler<&TwoHandlers::OnSecond>(&x);
    EventManager::UnregisterHandler<&TwoHandlers::OnFirst>(&y);
    log.clear();
    EventManager::Send(IdentityEvent());
    EXPECT_TRUE(log.empty());
}

// A handler method of a second base class: the call must reach that base's subobject.
struct Padding {
    virtual ~Padding() = default;
    // A virtual destructor and a field give this first base a size, so the Handler part of a
    // Listener cannot start at the Listener's own address.
    int filler = 0;
};
struct Handler {
    // Keeps the address the call arrived with, so the test can compare it with the real base
    // subobject.
    void OnEvent(const BaseReceiverEvent&) { calledOn = this; }
    Handler* calledOn = nullptr;
};
struct Listener : Padding, Handler {};

TEST(EventManager, MethodOfABaseClassIsCalledOnThatBase) {
    Listener listener;
    Handler* asHandler = &listener;
    // Makes sure the two addresses really differ; if they were equal, a missing pointer adjustment
    // would go unnoticed.
    ASSERT_NE(static_cast<void*>(asHandler), static_cast<void*>(&listener));

    // The object is given as a Listener but the method belongs to Handler, so the pointer has to
    // be converted to that base before it is stored or called.
    EventManager::RegisterHandler<&Handler::OnEvent>(&listener);
    EventManager::Send(BaseReceiverEvent());
    EXPECT_EQ(listener.calledOn, asHandler);

    // The same object named through its base is the same receiver.
    EventManager::UnregisterHandler<&Handler::OnEvent>(asHandler);
    listener.calledOn = nullptr;
    EventManager::Send(BaseReceiverEvent());
    EXPECT_EQ(listener.calledOn, nullptr);
}

TEST(EventManager, DispatchFollowsTheTypeNamedAtTheCallSite) {
    using OrvelGames::Systems::Levels::Events::LevelLoadedEvent;
    using OrvelGames::Systems::Levels::Events::LevelUnloadedEvent;
    Log log;
    Probe<CustomEvent> anyEvent{log, "CustomEvent"};
    Probe<LevelLoadedEvent> loaded{log, "LevelLoaded"};
    Probe<LevelUnloadedEvent> unloaded{log, "LevelUnloaded"};
    anyEvent.Listen();
    loaded.Listen();
    unloaded.Listen();

    const LevelLoadedEvent record = LevelLoadedEvent::Create(nullptr, nullptr);
    // The type is deduced as LevelLoadedEvent, so the handler for the base type CustomEvent stays
    // silent: a send does not climb the inheritance chain.
    EventManager::Send(record);
    EXPECT_EQ(log, (Log{"LevelLoaded"}));

    log.clear();
    const CustomEvent& asBase = record;
    // The object is still a LevelLoadedEvent, but the reference has the base type, and that alone
    // chooses the list. The next two sends reach the same handler, through the extension helper
    // and through an explicit template argument.
    EventManager::Send(asBase);
    OrvelGames::EventExtensions::Send(asBase);
    EventManager::Send<CustomEvent>(record);
    EXPECT_EQ(log, (Log{"CustomEvent", "CustomEvent", "CustomEvent"}));

    log.clear();
    OrvelGames::EventExtensions::Send(LevelUnloadedEvent::Create());
    EXPECT_EQ(log, (Log{"LevelUnloaded"}));
}

}  // namespace
