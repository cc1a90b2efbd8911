/*
 * Checks the order and reach of event delivery. The free functions for adding, removing and
 * sending work on the one existing EventManager, which the fixture creates for each test and
 * destroys afterwards; the last test runs without one. Handlers write "name:id" into a shared
 * list, so a single comparison shows who was called, in what order and how often.
 */
#include "script/event_manager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace Zem;

namespace {

// Logs the call before running the action, so a handler that throws still shows up in the list.
// The action's result becomes the handler's answer: true consumes the event, and without an action
// it is passed on.
struct Recorder : IEventHandler {
    std::string name;
    std::vector<std::string>* calls;
    std::function<bool(int32_t)> action;
    Recorder(std::string n, std::vector<std::string>* c, std::function<bool(int32_t)> a = nullptr)
        : name(std::move(n)), calls(c), action(std::move(a)) {}
    bool onEvent(int32_t id, void*) override {
        calls->push_back(name + ":" + std::to_string(id));
        return action ? action(id) : false;
    }
};

// The handlers are locals of the test body and may still be subscribed when it ends, so nothing
// may be sent between that point and TearDown.
class EventBus : public ::testing::Test {
protected:
    void SetUp() override { bus = std::make_unique<EventManager>(); }
    void TearDown() override { bus.reset(); }
    std::unique_ptr<EventManager> bus;  // the bus while it exists
    std::vector<std::string> calls;
};

TEST_F(EventBus, SelfRemovalIsDeferredUntilTheOutermostDeliveryEnds) {
    // The lambda needs the address of the object it is being built into, so it captures this
    // pointer by reference and the pointer is filled in before the first send.
    Recorder* self = nullptr;
    Recorder remover("a", &calls, [&](int32_t) {
        EXPECT_TRUE(removeEventHandler(5, self));  // only marked while delivering
        return false;
    });
    self = &remover;
    Recorder after("b", &calls);
    addEventHandler(5, &remover);
    addEventHandler(5, &after);
    sendEvent(5);
    sendEvent(5);
    // The first send reaches both handlers although "a" removes itself on the way; the second
    // finds only "b".
    EXPECT_EQ(calls, (std::vector<std::string>{"a:5", "b:5", "b:5"}));
    EXPECT_EQ(eventManager()->handlerCount(5), 1u);
    EXPECT_FALSE(removeEventHandler(5, &after));  // outside a delivery: erased at once
    EXPECT_EQ(eventManager()->handlerCount(5), 0u);
}

// Event 6 sends event 7 from inside its first handler. The handler of 7 removes itself, and the
// end of that inner delivery must not purge it, because the outer one is still walking.
TEST_F(EventBus, NestedSendCompletesFirstAndPurgeWaitsForTheOuterDelivery) {
    Recorder* inner = nullptr;
    Recorder outer("outer", &calls, [&](int32_t) {
        sendEvent(7);
        calls.push_back("count7=" + std::to_string(eventManager()->handlerCount(7)));
        return false;
    });
    Recorder innerHandler("inner", &calls, [&](int32_t) {
        removeEventHandler(7, inner);
        return false;
    });
    inner = &innerHandler;
    Recorder outerLast("outerLast", &calls);
    addEventHandler(6, &outer);
    addEventHandler(6, &outerLast);
    addEventHandler(7, &innerHandler);
    sendEvent(6);
    // The removal is still pending (counted as gone) while the outer delivery runs.
    EXPECT_EQ(calls, (std::vector<std::string>{"outer:6", "inner:7", "count7=0", "outerLast:6"}));
    // The outer delivery is over and the entry is gone, so this send adds nothing to the four
    // entries.
    sendEvent(7);
    EXPECT_EQ(calls.size(), 4u);
}

// A handler that throws (a Lua error is a C++ exception here) must not leave the bus believing it
// is still delivering: removals made before the throw are purged and later ones take effect at once.
TEST_F(EventBus, ExceptionThroughANestedDeliveryLeavesTheBusUsable) {
    Recorder* gone = nullptr;
    // The return type is spelled out because the body only throws; it would otherwise be deduced
    // as void, which does not fit the action.
    Recorder thrower("throw", &calls, [&](int32_t) -> bool {
        removeEventHandler(8, gone);
        throw std::runtime_error("handler failed");
    });
    Recorder victim("victim", &calls);
    gone = &victim;
    Recorder outer("outer", &calls, [&](int32_t) { return sendEvent(9) == 0; });
    addEventHandler(8, &victim);
    addEventHandler(9, &thrower);
    addEventHandler(7, &outer);
    // The exception passes through two deliveries, 9 inside 7, and each has to undo its own
    // nesting on the way out.
    EXPECT_THROW(sendEvent(7), std::runtime_error);
    EXPECT_EQ(eventManager()->handlerCount(8), 0u);
    sendEvent(8);
    EXPECT_EQ(calls, (std::vector<std::string>{"outer:7", "throw:9"}));
    // Outside a delivery a removal erases at once (and reports false, as it always has).
    EXPECT_FALSE(removeEventHandler(7, &outer));
    EXPECT_EQ(eventManager()->handlerCount(7), 0u);
}

TEST_F(EventBus, ConsumingHandlerStopsItsListButNotTheWildcardList) {
    Recorder first("first", &calls, [](int32_t) { return true; });
    Recorder second("second", &calls);
    Recorder wildcard("any", &calls);
    addEventHandler(5, &first);
    addEventHandler(5, &second);
    // Id 0 subscribes to every event. The handler is still given the real id, hence "any:5" and
    // not "any:0".
    addEventHandler(0, &wildcard);
    sendEvent(5);
    EXPECT_EQ(calls, (std::vector<std::string>{"first:5", "any:5"}));
}

TEST_F(EventBus, TwiceSubscribedIsCalledTwiceAndRemovalsTakeOneOrAll) {
    Recorder h("h", &calls);
    addEventHandler(3, &h);
    addEventHandler(3, &h);
    addEventHandler(4, &h);
    sendEvent(3);
    EXPECT_EQ(calls.size(), 2u);
    removeEventHandler(3, &h);
    calls.clear();
    sendEvent(3);
    EXPECT_EQ(calls.size(), 1u);
    // Event 3 now has two subscriptions again and event 4 has one; the call below removes all
    // three.
    addEventHandler(3, &h);
    removeEventHandlerAll(&h);
    calls.clear();
    sendEvent(3);
    sendEvent(4);
    EXPECT_TRUE(calls.empty());
}

// Sends only once, since each delivery would subscribe "late" another time.
TEST_F(EventBus, HandlerAddedDuringDeliveryIsReachedInTheSameWalk) {
    Recorder late("late", &calls);
    Recorder adder("adder", &calls, [&](int32_t) {
        addEventHandler(9, &late);
        return false;
    });
    addEventHandler(9, &adder);
    sendEvent(9);
    EXPECT_EQ(calls, (std::vector<std::string>{"adder:9", "late:9"}));
}

TEST_F(EventBus, CallbacksMatchFunctionAndUserData) {
    int a = 0, b = 0;
    // Captures nothing, so it converts to a plain function pointer, and the same one each time,
    // which is what lets a removal find its subscription.
    auto count = [](int32_t, void*, void* user) {
        ++*static_cast<int*>(user);
        return false;
    };
    addEventCallback(2, count, &a);
    addEventCallback(2, count, &b);
    sendEvent(2);
    removeEventCallback(2, count, &a);
    sendEvent(2);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    // Now &b is subscribed twice. Removing all takes both, so b stays at 2.
    addEventCallback(2, count, &b);
    removeEventCallbackAll(count, &b);
    sendEvent(2);
    EXPECT_EQ(b, 2);
}

TEST_F(EventBus, DataPointerReachesHandlers) {
    int payload = 42;
    int seen = 0;
    addEventCallback(
        11,
        [](int32_t, void* data, void* user) {
            *static_cast<int*>(user) = *static_cast<int*>(data);
            return false;
        },
        &seen);
    sendEvent(11, &payload);
    EXPECT_EQ(seen, 42);
}

TEST_F(EventBus, ThreadsSendingAndSubscribingAtOnce) {
    std::atomic<int> delivered{0};
    auto count = [](int32_t, void*, void* user) {
        static_cast<std::atomic<int>*>(user)->fetch_add(1);
        return false;
    };
    addEventCallback(1, count, &delivered);
    std::thread sender([&] {
        for (int i = 0; i < 2000; ++i) sendEvent(1);
    });
    std::thread subscriber([&] {
        for (int i = 0; i < 2000; ++i) {
            addEventCallback(1, count, &delivered);
            removeEventCallback(1, count, &delivered);
        }
    });
    sender.join();
    subscriber.join();
    // The lasting subscription accounts for 2000 calls; the short-lived ones may add some,
    // depending on timing, so only the lower bound is fixed.
    EXPECT_GE(delivered.load(), 2000);
    EXPECT_EQ(eventManager()->handlerCount(1), 1u);
}

TEST(EventBusAbsent, OperationsReportFailure) {
    // Stops here if a bus is still alive, as the results below hold only without one.
    ASSERT_EQ(eventManager(), nullptr);
    struct Nop : IEventHandler {
        bool onEvent(int32_t, void*) override { return false; }
    } nop;
    EXPECT_FALSE(addEventHandler(1, &nop));
    EXPECT_EQ(sendEvent(1), 0);
    EXPECT_FALSE(removeEventHandler(1, &nop));
}

}  // namespace
