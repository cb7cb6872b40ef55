#pragma once
// Named notifications with an object payload (web-service results, head-picture downloads).
// Observers are keyed by (target, name); posting calls every observer of the name, in the order
// they were added, synchronously on the calling thread. An observer registered with a sender is
// called only for posts of that sender (or posts without one). Observers added during a post are
// first called by the next post; observers removed during a post are not called again.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Callbacks.h"
#include "engine/core/Ref.h"

namespace engine {

class NotificationCenter {
public:
    using Callback = std::function<void(Ref*)>;

    static NotificationCenter* getInstance();

    // Adding the same (target, name) twice keeps the first observer.
    void addObserver(Ref* target, SEL_CallFuncO selector, const std::string& name,
                     Ref* sender = nullptr);
    void addObserver(void* target, Callback callback, const std::string& name,
                     Ref* sender = nullptr);
    void removeObserver(const void* target, const std::string& name);
    // Returns how many observers were removed.
    int removeAllObservers(const void* target);
    // Forgets every observer (a test returning to a clean state).
    void reset();

    void postNotification(const std::string& name);
    void postNotification(const std::string& name, Ref* payload);

    bool hasObserver(const void* target, const std::string& name) const;

private:
    struct Observer;

    NotificationCenter();
    void add(std::shared_ptr<Observer> observer);

    std::vector<std::shared_ptr<Observer>> observers_;
};

}  // namespace engine
