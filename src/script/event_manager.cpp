/*
 * Keeps one ordered list of subscribers per event id and calls them synchronously from sendEvent,
 * first the id's own list, then list 0. A handler may subscribe, unsubscribe or send again while
 * it is being called: the recursive mutex lets the same thread back in, and dispatchDepth_ makes
 * removals mark entries instead of erasing them. The outermost send erases the marked entries on
 * its way out. The free functions at the end forward to the singleton and give false, 0 or nothing
 * while there is none.
 */
#include "script/event_manager.h"

#include <algorithm>
#include <memory>

namespace Zem {

bool EventManager::addEventHandler(int32_t eventId, IEventHandler* handler) {
    if (!handler) return false;
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    lists_[eventId].entries.push_back(HandlerEntry{handler, nullptr, nullptr, 0, eventId});
    return true;
}

bool EventManager::addEventCallback(int32_t eventId, EventCallback callback, void* userData) {
    if (!callback) return false;
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    lists_[eventId].entries.push_back(HandlerEntry{nullptr, callback, userData, 0, eventId});
    return true;
}

// Takes the oldest live match only, so a subscriber added twice needs two removals. The result is
// true when the entry was merely marked during a delivery; an immediate erase and a missing match
// both give false. The caller holds mutex_.
template <typename Match>
bool EventManager::removeFirst(int32_t eventId, Match match) {
    auto it = lists_.find(eventId);
    if (it == lists_.end()) return false;
    HandlerList& list = it->second;
    for (size_t i = 0; i < list.entries.size(); ++i) {
        HandlerEntry& entry = list.entries[i];
        if (entry.removed || !match(entry)) continue;
        // Erasing here would shift later entries under the index loop in deliver: with B of A, B,
        // C running at index 1, erasing A would move C to index 1, and the loop, going on to 2,
        // would skip it.
        if (dispatchDepth_ > 0) {
            entry.removed = 1;
            list.hasRemoved = true;
            purgeNeeded_ = 1;
            return true;
        }
        list.entries.erase(list.entries.begin() + static_cast<std::ptrdiff_t>(i));
        return false;
    }
    return false;
}

bool EventManager::removeEventHandler(int32_t eventId, IEventHandler* handler) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return removeFirst(eventId, [handler](const HandlerEntry& e) { return e.handler == handler; });
}

bool EventManager::removeEventCallback(int32_t eventId, EventCallback callback, void* userData) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return removeFirst(eventId,
                       [&](const HandlerEntry& e) { return e.callback == callback && e.userData == userData; });
}

void EventManager::removeEventHandlerAll(IEventHandler* handler) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    auto matches = [handler](const HandlerEntry& e) { return !e.removed && e.handler == handler; };
    // Each pass erases or marks one live entry, so the inner loop ends, and no key leaves lists_,
    // which keeps the range loop valid.
    for (auto& [id, list] : lists_) {
        while (std::any_of(list.entries.begin(), list.entries.end(), matches)) removeEventHandler(id, handler);
    }
}

void EventManager::removeEventCallbackAll(EventCallback callback, void* userData) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    auto matches = [&](const HandlerEntry& e) {
        return !e.removed && e.callback == callback && e.userData == userData;
    };
    for (auto& [id, list] : lists_) {
        while (std::any_of(list.entries.begin(), list.entries.end(), matches))
            removeEventCallback(id, callback, userData);
    }
}

namespace {
// Counts a delivery for as long as it runs, also when a handler throws through it.
class DepthGuard {
public:
    explicit DepthGuard(int32_t& depth) : depth_(depth) { ++depth_; }
    ~DepthGuard() { --depth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int32_t& depth_;
};
}  // namespace

void EventManager::deliver(HandlerList& list, int32_t eventId, void* data) {
    const DepthGuard depth(dispatchDepth_);
    // By index: handlers may append to this list while it is walked, and those entries are reached too.
    for (size_t i = 0; i < list.entries.size(); ++i) {
        // A copy, since a handler that subscribes to this id can reallocate the vector. The
        // reference to the list itself stays good, as std::map does not move its nodes on
        // insertion.
        const HandlerEntry entry = list.entries[i];
        if (entry.removed) continue;
        if (observer_ && entry.handler) observer_(eventId, entry.handler, observerContext_);
        const bool consumed =
            entry.handler ? entry.handler->onEvent(eventId, data) : entry.callback(eventId, data, entry.userData);
        // True ends this list only; sendEvent still goes on to list 0.
        if (consumed) break;
    }
}

void EventManager::purgeRemoved() {
    // Nested sends leave at the depth check, because an outer deliver still walks its list by
    // index.
    if (dispatchDepth_ != 0 || !purgeNeeded_) return;
    for (auto& [id, list] : lists_) {
        if (!list.hasRemoved) continue;
        list.entries.erase(std::remove_if(list.entries.begin(), list.entries.end(),
                                          [](const HandlerEntry& e) { return e.removed != 0; }),
                           list.entries.end());
        list.hasRemoved = false;
    }
    purgeNeeded_ = 0;
}

int EventManager::sendEvent(int32_t eventId, void* data) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // The outermost send purges removals made during it, also when a handler throws through it.
    struct Purge {
        EventManager* bus;
        uint64_t outerSend;
        // Runs before the lock, declared earlier, is released. A send 2 nested in send 1 puts
        // currentSend_ back to 1, and send 1 puts it back to 0.
        ~Purge() {
            bus->currentSend_ = outerSend;
            bus->purgeRemoved();
        }
    } purge{this, currentSend_};
    currentSend_ = ++sendsStarted_;
    if (auto it = lists_.find(eventId); it != lists_.end()) deliver(it->second, eventId, data);
    // Looked up only now, so a wildcard subscription made by the first delivery already gets this
    // event.
    if (auto it = lists_.find(0); it != lists_.end()) deliver(it->second, eventId, data);
    return 1;
}

size_t EventManager::handlerCount(int32_t eventId) const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    auto it = lists_.find(eventId);
    if (it == lists_.end()) return 0;
    return static_cast<size_t>(std::count_if(it->second.entries.begin(), it->second.entries.end(),
                                             [](const HandlerEntry& e) { return !e.removed; }));
}

namespace {
EventManager* bus() { return EventManager::instance(); }
}  // namespace

EventManager* eventManager() { return bus(); }

bool addEventHandler(int32_t eventId, IEventHandler* handler) {
    return bus() ? bus()->addEventHandler(eventId, handler) : false;
}
bool addEventCallback(int32_t eventId, EventCallback callback, void* userData) {
    return bus() ? bus()->addEventCallback(eventId, callback, userData) : false;
}
bool removeEventHandler(int32_t eventId, IEventHandler* handler) {
    return bus() ? bus()->removeEventHandler(eventId, handler) : false;
}
void removeEventHandlerAll(IEventHandler* handler) {
    if (bus()) bus()->removeEventHandlerAll(handler);
}
bool removeEventCallback(int32_t eventId, EventCallback callback, void* userData) {
    return bus() ? bus()->removeEventCallback(eventId, callback, userData) : false;
}
void removeEventCallbackAll(EventCallback callback, void* userData) {
    if (bus()) bus()->removeEventCallbackAll(callback, userData);
}
int sendEvent(int32_t eventId, void* data) { return bus() ? bus()->sendEvent(eventId, data) : 0; }

}  // namespace Zem
