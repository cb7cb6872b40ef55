/*
 * Tests how named events travel through the director's dispatcher: who is called, in what order,
 * and what happens when listeners change the list during a dispatch. Listeners append a label to a
 * shared list, and a test dispatches and compares it. Dispatch is synchronous, so results can be
 * checked as soon as the call returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DirectorFixture.h"
#include "engine/input/EventDispatcher.h"

namespace {

using engine::EventCustom;
using engine::EventListenerCustom;

class EventCustomTest : public enginetest::DirectorTest {
protected:
    engine::EventDispatcher* bus() { return director()->getEventDispatcher(); }
    std::vector<std::string> calls;

    // The label is captured by value because the listener outlives this call. Listeners added this
    // way get priority 1, which the priority test relies on.
    EventListenerCustom* record(const std::string& event, const std::string& who) {
        return bus()->addCustomEventListener(event, [this, who](EventCustom*) {
            calls.push_back(who);
        });
    }
};

TEST_F(EventCustomTest, ListenersOfTheNameRunSynchronouslyWithThePayload) {
    // A local can serve as payload because the listener runs before dispatchCustomEvent returns;
    // the pointer is handed over unchanged.
    int payload = 42;
    void* seen = nullptr;
    std::string seenName;
    bus()->addCustomEventListener("EVENT_SERVER_DROPPED", [&](EventCustom* event) {
        seen = event->getUserData();
        seenName = event->getEventName();
    });
    record("OTHER", "other");
    bus()->dispatchCustomEvent("EVENT_SERVER_DROPPED", &payload);
    EXPECT_EQ(seen, &payload);
    EXPECT_EQ(seenName, "EVENT_SERVER_DROPPED");
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventCustomTest, NameWithoutListenersDoesNothing) {
    record("A", "a");
    bus()->dispatchCustomEvent("NOBODY_LISTENS");
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(bus()->hasEventListener("NOBODY_LISTENS"));
}

TEST_F(EventCustomTest, FixedPrioritiesThenInsertionOrder) {
    record("E", "first at 1");
    // A created listener hears nothing until it is added to the dispatcher with a priority.
    auto* late = EventListenerCustom::create("E", [this](EventCustom*) { calls.push_back("-5"); });
    bus()->addEventListenerWithFixedPriority(late, -5);
    record("E", "second at 1");
    auto* high = EventListenerCustom::create("E", [this](EventCustom*) { calls.push_back("9"); });
    bus()->addEventListenerWithFixedPriority(high, 9);
    bus()->dispatchCustomEvent("E");
    // Lower numbers run first, so -5 leads although it was added second. The two at priority 1
    // keep the order in which they were added.
    EXPECT_EQ(calls, (std::vector<std::string>{"-5", "first at 1", "second at 1", "9"}));
}

TEST_F(EventCustomTest, ListenerRemovingItselfRunsOnceAndLaterOnesStillRun) {
    // Declared first and captured by reference, because the pointer is known only once the
    // listener has been added.
    EventListenerCustom* self = nullptr;
    self = bus()->addCustomEventListener("E", [&](EventCustom*) {
        calls.push_back("self");
        bus()->removeEventListener(self);
    });
    record("E", "after");
    bus()->dispatchCustomEvent("E");
    bus()->dispatchCustomEvent("E");
    // The removal must not make the running dispatch skip "after", which therefore appears in both
    // rounds.
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "after", "after"}));
}

TEST_F(EventCustomTest, ListenerRemovedByAnEarlierOneIsNotCalled) {
    EventListenerCustom* victim = nullptr;
    bus()->addCustomEventListener("E", [&](EventCustom*) {
        calls.push_back("remover");
        bus()->removeEventListener(victim);
    });
    // Filled in before the dispatch, so the remover sees the real listener and not null.
    victim = record("E", "victim");
    bus()->dispatchCustomEvent("E");
    EXPECT_EQ(calls, std::vector<std::string>{"remover"});
}

TEST_F(EventCustomTest, ListenerAddedDuringDispatchRunsFromTheNextDispatch) {
    bool added = false;
    bus()->addCustomEventListener("E", [&](EventCustom*) {
        calls.push_back("adder");
        // Without this flag the second dispatch would register another "new" listener.
        if (!added) {
            added = true;
            record("E", "new");
        }
    });
    bus()->dispatchCustomEvent("E");
    EXPECT_EQ(calls, std::vector<std::string>{"adder"});
    bus()->dispatchCustomEvent("E");
    EXPECT_EQ(calls, (std::vector<std::string>{"adder", "adder", "new"}));
}

TEST_F(EventCustomTest, RemovingAllListenersOfTheNameDuringDispatchStopsTheRest) {
    bus()->addCustomEventListener("E", [&](EventCustom*) {
        calls.push_back("clearer");
        bus()->removeCustomEventListeners("E");
    });
    record("E", "later");
    record("F", "other name");
    bus()->dispatchCustomEvent("E");
    bus()->dispatchCustomEvent("E");
    bus()->dispatchCustomEvent("F");
    // The first dispatch stops after the clearer, the second finds nobody, and listeners under
    // another name are untouched.
    EXPECT_EQ(calls, (std::vector<std::string>{"clearer", "other name"}));
}

TEST_F(EventCustomTest, NestedDispatchAndStopPropagation) {
    bus()->addCustomEventListener("OUTER", [&](EventCustom* event) {
        calls.push_back("outer");
        bus()->dispatchCustomEvent("INNER");
        event->stopPropagation();
    });
    record("OUTER", "outer after stop");
    record("INNER", "inner");
    bus()->dispatchCustomEvent("OUTER");
    // The inner dispatch finishes before the outer one goes on. Stopping the outer event holds
    // back only its own remaining listeners.
    EXPECT_EQ(calls, (std::vector<std::string>{"outer", "inner"}));
}

TEST_F(EventCustomTest, DisabledListenersAndDispatcherDeliverNothing) {
    EventListenerCustom* listener = record("E", "listener");
    listener->setEnabled(false);
    bus()->dispatchCustomEvent("E");
    listener->setEnabled(true);
    bus()->setEnabled(false);
    bus()->dispatchCustomEvent("E");
    bus()->setEnabled(true);
    bus()->dispatchCustomEvent("E");
    // Of three dispatches only the last arrives: events sent while the listener or the dispatcher
    // is disabled are dropped, not kept for later.
    EXPECT_EQ(calls, std::vector<std::string>{"listener"});
}

TEST_F(EventCustomTest, RemovedListenerSurvivesTheFrameOnlyIfSomeoneHoldsIt) {
    EventListenerCustom* listener = record("E", "x");
    // Without this reference the listener could be gone after the removal, and the checks that
    // follow would read a dead object.
    engine::RefPtr<EventListenerCustom> held(listener);
    director()->stepFrames(1);  // drains the autorelease pool: the dispatcher's reference remains
    // One reference belongs to the dispatcher and one to held.
    EXPECT_EQ(listener->getReferenceCount(), 2u);
    bus()->removeEventListener(listener);
    EXPECT_EQ(listener->getReferenceCount(), 1u);
    EXPECT_FALSE(listener->isRegistered());
}

}  // namespace
