#pragma once
// Base of every listener the event dispatcher holds. A listener belongs to one dispatcher at a
// time, either attached to a node (called in the scene graph's drawing order, front first, and
// only while the node runs) or with a fixed priority (lower first; negative before the scene
// graph, positive after it).
#include <cstdint>
#include <string>

#include "engine/core/Ref.h"

namespace engine {

class Node;

class EventListener : public Ref {
public:
    enum class Type { TOUCH_ONE_BY_ONE, KEYBOARD, CUSTOM };
    using ListenerID = std::string;

    Type getType() const { return type_; }
    const ListenerID& getListenerID() const { return listenerId_; }

    // A disabled listener stays registered but is not called.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    bool isRegistered() const { return registered_; }
    bool isPaused() const { return paused_; }
    Node* getAssociatedNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }

    // Whether the listener has the callbacks it needs to be registered.
    virtual bool checkAvailable() const = 0;

protected:
    EventListener(Type type, ListenerID listenerId)
        : type_(type), listenerId_(std::move(listenerId)) {}

private:
    friend class EventDispatcher;

    Type type_;
    ListenerID listenerId_;
    bool enabled_ = true;
    bool registered_ = false;
    bool paused_ = false;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
    uint64_t order_ = 0;
};

}  // namespace engine
