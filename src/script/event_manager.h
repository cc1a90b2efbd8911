#pragma once
// The event bus. Delivery is immediate, on the sender's thread, in subscription order, then to
// the wildcard id 0. Removals during a delivery are deferred to the end of the outermost one.
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "base/singleton.h"
#include "script/event_handler.h"

namespace Zem {

using EventCallback = bool (*)(int32_t eventId, void* data, void* userData);

struct HandlerEntry {
    IEventHandler* handler = nullptr;
    EventCallback callback = nullptr;
    void* userData = nullptr;
    uint8_t removed = 0;
    int32_t eventId = 0;
};

struct HandlerList {
    std::vector<HandlerEntry> entries;
    bool hasRemoved = false;
};

// The bus of the running program is the one that exists (eventManager() finds it); the framework
// object owns it.
class EventManager : public _Singleton<EventManager> {
public:
    bool addEventHandler(int32_t eventId, IEventHandler* handler);
    bool addEventCallback(int32_t eventId, EventCallback callback, void* userData);
    bool removeEventHandler(int32_t eventId, IEventHandler* handler);
    void removeEventHandlerAll(IEventHandler* handler);
    bool removeEventCallback(int32_t eventId, EventCallback callback, void* userData);
    void removeEventCallbackAll(EventCallback callback, void* userData);
    int sendEvent(int32_t eventId, void* data);

    // Number of live (not removed) entries for the id; for tests and diagnostics.
    size_t handlerCount(int32_t eventId) const;

    // Called before each delivery to a handler object (diagnostics: the frame trace); none removes it.
    using DeliveryObserver = void (*)(int32_t eventId, const IEventHandler* handler, void* context);
    void observeDeliveries(DeliveryObserver observer, void* context) {
        observer_ = observer;
        observerContext_ = context;
    }

    // Every send is numbered from 1 as it starts. A handler can tell a delivery that was already
    // under way when it subscribed (currentSend() <= the sendsStarted() it saw then) from a later one.
    uint64_t sendsStarted() const { return sendsStarted_; }
    // The number of the innermost send being delivered; 0 outside any delivery.
    uint64_t currentSend() const { return currentSend_; }

private:
    template <typename Match>
    bool removeFirst(int32_t eventId, Match match);
    void deliver(HandlerList& list, int32_t eventId, void* data);
    // Erases the entries marked during deliveries, once no delivery runs.
    void purgeRemoved();

    std::map<int32_t, HandlerList> lists_;
    int32_t dispatchDepth_ = 0;
    uint8_t purgeNeeded_ = 0;
    uint64_t sendsStarted_ = 0;
    uint64_t currentSend_ = 0;
    DeliveryObserver observer_ = nullptr;
    void* observerContext_ = nullptr;
    mutable std::recursive_mutex mutex_;
};

// The bus of the running program; none before start-up and after shutdown.
EventManager* eventManager();

// Forwarders to the bus; without a bus they do nothing and report failure (sendEvent gives 0).
bool addEventHandler(int32_t eventId, IEventHandler* handler);
bool addEventCallback(int32_t eventId, EventCallback callback, void* userData);
bool removeEventHandler(int32_t eventId, IEventHandler* handler);
void removeEventHandlerAll(IEventHandler* handler);
bool removeEventCallback(int32_t eventId, EventCallback callback, void* userData);
void removeEventCallbackAll(EventCallback callback, void* userData);
int sendEvent(int32_t eventId, void* data = nullptr);

}  // namespace Zem
