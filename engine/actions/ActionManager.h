#pragma once
// Runs the actions of every node. A node with actions is retained until its last action ends, so
// that an action never outlives its target. Actions added, removed or finished during an update
// are handled safely; actions added while a frame is in progress first move on the next frame.
#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts the action on the target. An action already running somewhere is not added again.
    void addAction(Action* action, Node* target, bool paused);

    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();

    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    // Pausing a target without actions remembers nothing: new actions pass their own state.
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    // Frame bracket set by the director, so that actions run during a frame wait for the next.
    void beginFrame();
    void endFrame();

    void update(double dt);

private:
    struct Entry;
    struct TargetActions;

    TargetActions* find(const Node* target) const;
    void retire(Entry& entry);
    void removeRetired();

    std::vector<std::shared_ptr<TargetActions>> targets_;
    bool inFrame_ = false;
    bool updating_ = false;
};

}  // namespace engine
