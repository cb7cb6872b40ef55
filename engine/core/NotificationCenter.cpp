/*
 * Keeps one ordered list of observers and calls the matching ones during a post. Each entry is
 * shared between the list and the snapshots of running posts, and its removed flag tells those
 * snapshots that it has gone. The list has no lock, so calls from several threads need outside
 * coordination.
 */
#include "engine/core/NotificationCenter.h"

#include <algorithm>

namespace engine {

// Holds either a selector with its target or a callback. The pointers are raw and keep nothing
// alive, so a target must remove its observers before it is destroyed.
struct NotificationCenter::Observer {
    const void* target = nullptr;
    std::string name;
    Ref* sender = nullptr;
    Ref* selectorTarget = nullptr;
    SEL_CallFuncO selector = nullptr;
    Callback callback;
    bool removed = false;

    void call(Ref* payload) const {
        if (selector) {
            (selectorTarget->*selector)(payload);
        } else {
            callback(payload);
        }
    }
};

NotificationCenter* NotificationCenter::getInstance() {
    // Never destroyed: observers may be removed by objects torn down at process exit.
    static NotificationCenter* instance = new NotificationCenter();
    return instance;
}

NotificationCenter::NotificationCenter() = default;

void NotificationCenter::add(std::shared_ptr<Observer> observer) {
    // The sender is not part of the key: a second registration for another sender is ignored too.
    if (hasObserver(observer->target, observer->name)) {
        return;
    }
    observers_.push_back(std::move(observer));
}

void NotificationCenter::addObserver(Ref* target, SEL_CallFuncO selector, const std::string& name,
                                     Ref* sender) {
    if (!target || !selector) {
        return;
    }
    auto observer = std::make_shared<Observer>();
    // The key is the address of the Ref base. Removal has to pass a pointer with that same
    // address.
    observer->target = target;
    observer->name = name;
    observer->sender = sender;
    observer->selectorTarget = target;
    observer->selector = selector;
    add(std::move(observer));
}

void NotificationCenter::addObserver(void* target, Callback callback, const std::string& name,
                                     Ref* sender) {
    // Only the callback is checked; a null target is accepted, and all such observers share the
    // null key.
    if (!callback) {
        return;
    }
    auto observer = std::make_shared<Observer>();
    observer->target = target;
    observer->name = name;
    observer->sender = sender;
    observer->callback = std::move(callback);
    add(std::move(observer));
}

void NotificationCenter::removeObserver(const void* target, const std::string& name) {
    for (auto it = observers_.begin(); it != observers_.end(); ++it) {
        if ((*it)->target == target && (*it)->name == name) {
            (*it)->removed = true;
            // Stopping after one match is enough, since add() keeps each key unique.
            observers_.erase(it);
            return;
        }
    }
}

int NotificationCenter::removeAllObservers(const void* target) {
    int removed = 0;
    for (auto& observer : observers_) {
        if (observer->target == target) {
            // Flags first and erases afterwards, so a post in progress skips these entries
            // although its snapshot still holds them.
            observer->removed = true;
            ++removed;
        }
    }
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                    [](const auto& observer) { return observer->removed; }),
                     observers_.end());
    return removed;
}

void NotificationCenter::reset() {
    for (auto& observer : observers_) {
        // Clearing the list alone would not stop a running post from calling the rest of its
        // snapshot.
        observer->removed = true;
    }
    observers_.clear();
}

void NotificationCenter::postNotification(const std::string& name) {
    postNotification(name, nullptr);
}

void NotificationCenter::postNotification(const std::string& name, Ref* payload) {
    // The payload is kept alive for the whole post even if an observer drops its last owner.
    RefPtr<Ref> keepPayload(payload);
    // Observers may change the list while being called. The copy keeps the iteration valid and
    // keeps an observer alive that removes itself during its own call.
    std::vector<std::shared_ptr<Observer>> snapshot = observers_;
    for (const auto& observer : snapshot) {
        if (observer->removed || observer->name != name) {
            continue;
        }
        // A post without a payload passes every sender filter; otherwise the addresses must match.
        if (observer->sender == nullptr || payload == nullptr || observer->sender == payload) {
            observer->call(payload);
        }
    }
}

bool NotificationCenter::hasObserver(const void* target, const std::string& name) const {
    return std::any_of(observers_.begin(), observers_.end(), [&](const auto& observer) {
        return observer->target == target && observer->name == name;
    });
}

}  // namespace engine
