/*
 * Exercises the notification centre: observers are registered under a target pointer and a name, a
 * post calls those whose name and sender match, and removal goes by target. The tests record calls
 * in local variables captured by reference and compare them afterwards. They also pin down what
 * happens when observers are changed, or the payload is released, while a post is still running.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DirectorFixture.h"
#include "engine/core/NotificationCenter.h"

namespace {

using engine::NotificationCenter;
using engine::Ref;

struct Payload : Ref {};

struct Screen : Ref {
    std::vector<Ref*> received;
    void onResult(Ref* payload) { received.push_back(payload); }
};

class EventNotificationTest : public enginetest::DirectorTest {
protected:
    NotificationCenter* centre() { return NotificationCenter::getInstance(); }
    engine::RefPtr<Payload> payload = engine::makeRef<Payload>();
};

TEST_F(EventNotificationTest, SelectorObserverReceivesThePayload) {
    auto screen = engine::makeRef<Screen>();
    centre()->addObserver(screen.get(), CC_CALLFUNCO_SELECTOR(Screen::onResult),
                          "GET_WECHAT_SHARE_INFO_EVENT");
    centre()->postNotification("GET_WECHAT_SHARE_INFO_EVENT", payload.get());
    // A post without a payload still reaches the observer, which gets null. Three posts thus leave
    // two entries, as the last one has another name.
    centre()->postNotification("GET_WECHAT_SHARE_INFO_EVENT");
    centre()->postNotification("UNRELATED", payload.get());
    EXPECT_EQ(screen->received, (std::vector<Ref*>{payload.get(), nullptr}));
}

TEST_F(EventNotificationTest, SameTargetAndNameIsAddedOnce) {
    int calls = 0;
    int target = 0;
    centre()->addObserver(&target, [&](Ref*) { ++calls; }, "N");
    // The odd step of 100 tells the outcomes apart: 1 means the first callback was kept, 100 that
    // it was replaced and 101 that both ran.
    centre()->addObserver(&target, [&](Ref*) { calls += 100; }, "N");
    centre()->postNotification("N");
    EXPECT_EQ(calls, 1);
}

TEST_F(EventNotificationTest, RemovedObserversAreNotCalled) {
    int a = 0, b = 0;
    std::vector<std::string> calls;
    centre()->addObserver(&a, [&](Ref*) { calls.push_back("a1"); }, "N1");
    centre()->addObserver(&a, [&](Ref*) { calls.push_back("a2"); }, "N2");
    centre()->addObserver(&b, [&](Ref*) { calls.push_back("b1"); }, "N1");
    centre()->removeObserver(&b, "N1");
    centre()->postNotification("N1");
    // The return value counts the removed observers: a had one under N1 and one under N2. A
    // repeated call finds none and returns 0.
    EXPECT_EQ(centre()->removeAllObservers(&a), 2);
    EXPECT_EQ(centre()->removeAllObservers(&a), 0);
    centre()->postNotification("N1");
    centre()->postNotification("N2");
    EXPECT_EQ(calls, std::vector<std::string>{"a1"});
    EXPECT_FALSE(centre()->hasObserver(&a, "N1"));
}

TEST_F(EventNotificationTest, ObserversChangedDuringAPost) {
    int a = 0, b = 0, c = 0;
    std::vector<std::string> calls;
    // The callback removes itself, removes b, which has not been called yet, and adds c, all
    // inside the running post. That post must skip b and must not call c; the second post then
    // reaches c alone, giving "a", "c".
    centre()->addObserver(&a, [&](Ref*) {
        calls.push_back("a");
        centre()->removeAllObservers(&a);
        centre()->removeObserver(&b, "N");
        centre()->addObserver(&c, [&](Ref*) { calls.push_back("c"); }, "N");
    }, "N");
    centre()->addObserver(&b, [&](Ref*) { calls.push_back("b"); }, "N");
    centre()->postNotification("N");
    EXPECT_EQ(calls, std::vector<std::string>{"a"});
    centre()->postNotification("N");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
}

TEST_F(EventNotificationTest, SenderFilterMatchesOnlyItsSender) {
    auto other = engine::makeRef<Payload>();
    int target = 0;
    std::vector<Ref*> received;
    // The last argument limits the observer to posts that carry this payload. A post carrying null
    // passes the filter as well, so two of the three posts arrive.
    centre()->addObserver(&target, [&](Ref* p) { received.push_back(p); }, "N", payload.get());
    centre()->postNotification("N", other.get());
    centre()->postNotification("N", payload.get());
    centre()->postNotification("N");
    EXPECT_EQ(received, (std::vector<Ref*>{payload.get(), nullptr}));
}

TEST_F(EventNotificationTest, PayloadOutlivesAnObserverDroppingTheLastOwner) {
    auto* transient = new Payload();
    transient->autorelease();
    // The pool takes over the creation reference and retain adds a second one. Clearing the pool
    // brings the count from 2 to 1, and the first observer releases that last one during the post.
    transient->retain();
    engine::AutoreleasePool::current().clear();  // only our reference is left
    int target = 0;
    unsigned countSeenBySecond = 0;
    centre()->addObserver(&target, [&](Ref* p) { p->release(); }, "N");
    int second = 0;
    centre()->addObserver(&second, [&](Ref* p) { countSeenBySecond = p->getReferenceCount(); },
                          "N");
    centre()->postNotification("N", transient);
    EXPECT_EQ(countSeenBySecond, 1u);  // still alive: the post holds it
}

}  // namespace
