/*
 * Keeps a list of running actions for each node and steps them once per update. Removal has two
 * stages: retire() marks an entry and stops its action, then removeRetired() erases marked entries
 * and lets go of nodes that have none left. Erasing is held back while update() is at work,
 * because a step can run code that adds or removes actions. Entries added between beginFrame() and
 * endFrame() wait, so they are first stepped in a later frame.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"

namespace engine {

// Shared between the live lists and the copies made for walking them, so an entry retired during a
// walk shows its mark in both.
struct ActionManager::Entry {
    RefPtr<Action> action;
    bool removed = false;
    bool waitsForNextFrame = false;
};

struct ActionManager::TargetActions {
    RefPtr<Node> target;  // keeps the node alive while it has actions
    bool paused = false;
    std::vector<std::shared_ptr<Entry>> entries;
};

ActionManager::ActionManager() = default;
ActionManager::~ActionManager() = default;

// Can return a record whose entries are all retired but not yet swept; addAction() then uses it
// again. Null means the node has no record.
ActionManager::TargetActions* ActionManager::find(const Node* target) const {
    for (const auto& targetActions : targets_) {
        if (targetActions->target.get() == target) {
            return targetActions.get();
        }
    }
    return nullptr;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        return;
    }
    // An action stores its own target and progress, so one object cannot serve two runs at once.
    if (action->getOriginalTarget() != nullptr && action->getTarget() != nullptr) {
        ENGINE_LOG_WARN("action manager: an action already running was run again; ignored");
        return;
    }
    TargetActions* targetActions = find(target);
    if (!targetActions) {
        auto created = std::make_shared<TargetActions>();
        created->target = target;
        // Applies only to a new record. A node that already has one keeps its paused state,
        // whatever the caller passes.
        created->paused = paused;
        targetActions = created.get();
        targets_.push_back(std::move(created));
    }
    auto entry = std::make_shared<Entry>();
    entry->action = action;
    entry->waitsForNextFrame = inFrame_;
    // Listed before it is started, so code run by the start already finds the action here.
    targetActions->entries.push_back(entry);
    action->startWithTarget(target);
}

void ActionManager::retire(Entry& entry) {
    if (entry.removed) {
        return;
    }
    // Marked before stop(), so that a stop leading back here for the same entry returns at the
    // check above and the action is stopped once.
    entry.removed = true;
    entry.action->stop();
}

void ActionManager::removeAction(Action* action) {
    for (const auto& targetActions : targets_) {
        for (const auto& entry : targetActions->entries) {
            if (!entry->removed && entry->action.get() == action) {
                retire(*entry);
                // The sweep may erase from the lists being walked, so the function has to return
                // right after it.
                removeRetired();
                return;
            }
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (TargetActions* targetActions = find(target)) {
        for (const auto& entry : targetActions->entries) {
            if (!entry->removed && entry->action->getTag() == tag) {
                // Only the earliest added match is removed; removeAllActionsByTag() takes them
                // all.
                retire(*entry);
                break;
            }
        }
    }
    removeRetired();
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    if (TargetActions* targetActions = find(target)) {
        for (const auto& entry : targetActions->entries) {
            if (!entry->removed && entry->action->getTag() == tag) {
                retire(*entry);
            }
        }
    }
    removeRetired();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    if (TargetActions* targetActions = find(target)) {
        // Copy: stopping an action may run code that adds actions to the same target.
        auto entries = targetActions->entries;
        for (const auto& entry : entries) {
            retire(*entry);
        }
    }
    removeRetired();
}

void ActionManager::removeAllActions() {
    // Copies again, for the same reason as in removeAllActionsFromTarget(): stopping an action may
    // change the lists.
    auto targets = targets_;
    for (const auto& targetActions : targets) {
        auto entries = targetActions->entries;
        for (const auto& entry : entries) {
            retire(*entry);
        }
    }
    removeRetired();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (TargetActions* targetActions = find(target)) {
        for (const auto& entry : targetActions->entries) {
            if (!entry->removed && entry->action->getTag() == tag) {
                return entry->action.get();
            }
        }
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    TargetActions* targetActions = find(target);
    if (!targetActions) {
        return 0;
    }
    // Retired entries stay in the list until the sweep, so they are left out; an action that has
    // just finished no longer counts as running.
    return static_cast<size_t>(std::count_if(targetActions->entries.begin(),
                                             targetActions->entries.end(),
                                             [](const auto& entry) { return !entry->removed; }));
}

void ActionManager::pauseTarget(Node* target) {
    // A node without a record is left as it is, and nothing is remembered for actions added later.
    if (TargetActions* targetActions = find(target)) {
        targetActions->paused = true;
    }
}

void ActionManager::resumeTarget(Node* target) {
    if (TargetActions* targetActions = find(target)) {
        targetActions->paused = false;
    }
}

bool ActionManager::isTargetPaused(const Node* target) const {
    TargetActions* targetActions = find(target);
    return targetActions && targetActions->paused;
}

void ActionManager::beginFrame() { inFrame_ = true; }

void ActionManager::endFrame() {
    inFrame_ = false;
    // Paused targets are included, so their entries can move as soon as they are resumed.
    for (const auto& targetActions : targets_) {
        for (const auto& entry : targetActions->entries) {
            entry->waitsForNextFrame = false;
        }
    }
}

void ActionManager::update(double dt) {
    // A nested call from inside a step is ignored; otherwise actions would advance twice in one
    // update.
    if (updating_) {
        return;
    }
    updating_ = true;
    // Walks copies because a step may add targets or entries, and a growing vector would
    // invalidate the iterators. What is added during the walk to a list already copied is not
    // stepped in this update.
    auto targets = targets_;
    for (const auto& targetActions : targets) {
        if (targetActions->paused) {
            continue;
        }
        auto entries = targetActions->entries;
        for (const auto& entry : entries) {
            // The pause is tested again for each entry, since an earlier action may have paused
            // this target during the walk.
            if (entry->removed || entry->waitsForNextFrame || targetActions->paused) {
                continue;
            }
            entry->action->step(dt);
            // The step may have removed its own action, so the mark is read again before asking
            // whether it is done.
            if (!entry->removed && entry->action->isDone()) {
                retire(*entry);
            }
        }
    }
    // Cleared before the sweep, which returns without doing anything while the flag is set.
    updating_ = false;
    removeRetired();
}

void ActionManager::removeRetired() {
    if (updating_) {
        return;
    }
    // Targets are released only after the lists are consistent: releasing the last reference
    // destroys the node, whose destructor calls back into this manager.
    std::vector<RefPtr<Node>> released;
    for (auto it = targets_.begin(); it != targets_.end();) {
        auto& entries = (*it)->entries;
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [](const auto& entry) { return entry->removed; }),
                      entries.end());
        if (entries.empty()) {
            released.push_back(std::move((*it)->target));
            it = targets_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
