/*
 * Runs per-frame callbacks and interval timers, one pass per call of update: queued main-thread
 * work, then updates in priority order, then timers through fire. Timers and updates of one target
 * share a TargetState, found through targets_, which carries the pause flag and counts live
 * entries. Unscheduling marks an entry as removed and lowers that count; removeEntriesMarked
 * erases marked entries and states with a count of zero, but not while an update is running. Code
 * that sets removed must lower entries exactly once, or the state leaves targets_ too early or too
 * late.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"

namespace engine {
namespace {

// Frame times are sums of doubles (and intervals often come in as floats: 0.05f is not 0.05), so
// a timer is due when its time is reached within a microsecond.
constexpr double kTimeTolerance = 1e-6;

}  // namespace

// Shared by all timers and the update of one target, so a single write to paused reaches all of
// them.
struct Scheduler::TargetState {
    bool paused = false;
    unsigned entries = 0;  // live timers and updates; the state goes away with the last one
};

// Takes one of two forms: a key with a callback, or a selector with its selectorTarget; a null
// selector marks the first form. Both target pointers are plain and retain nothing, so a
// selector's target has to be unscheduled before it is destroyed.
struct Scheduler::Timer {
    std::shared_ptr<TargetState> state;
    const void* target = nullptr;
    std::string key;
    SEL_SCHEDULE selector = nullptr;
    Ref* selectorTarget = nullptr;
    Callback callback;
    double interval = 0.0;
    double delay = 0.0;
    unsigned repeat = REPEAT_FOREVER;
    unsigned fired = 0;
    double elapsed = 0.0;
    bool waitingForDelay = false;
    bool removed = false;

    // Resets timing only: identity, callback and pause state stay. Negative times become 0; with
    // no delay the first firing waits one full interval.
    void restart(float newInterval, unsigned newRepeat, float newDelay) {
        interval = std::max(0.0f, newInterval);
        repeat = newRepeat;
        delay = std::max(0.0f, newDelay);
        fired = 0;
        elapsed = 0.0;
        waitingForDelay = delay > 0.0;
    }
};

struct Scheduler::UpdateEntry {
    std::shared_ptr<TargetState> state;
    const void* target = nullptr;
    int priority = 0;
    uint64_t order = 0;
    Callback callback;
    bool removed = false;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

// Counts one new entry for the target, so each call needs a matching decrement when that entry is
// removed. The paused argument matters only when a state is created; an existing one keeps its
// flag, even if its count has fallen to zero and it awaits the sweep.
std::shared_ptr<Scheduler::TargetState> Scheduler::stateFor(void* target, bool paused) {
    auto& state = targets_[target];
    if (!state) {
        state = std::make_shared<TargetState>();
        state->paused = paused;
    }
    ++state->entries;
    return state;
}

// Skips removed timers, so a key retired in the current frame can be scheduled again as a new
// timer. Selector timers have an empty key, and the null check keeps them from being taken for a
// keyed timer whose key is empty.
Scheduler::Timer* Scheduler::findTimer(const void* target, const std::string& key,
                                       SEL_SCHEDULE selector, bool bySelector) const {
    for (const auto& timer : timers_) {
        if (timer->removed || timer->target != target) {
            continue;
        }
        if (bySelector ? (timer->selector != nullptr && timer->selector == selector)
                       : (timer->selector == nullptr && timer->key == key)) {
            return timer.get();
        }
    }
    return nullptr;
}

void Scheduler::addTimer(std::shared_ptr<Timer> timer, bool paused) {
    timer->state = stateFor(const_cast<void*>(timer->target), paused);
    timers_.push_back(std::move(timer));
}

void Scheduler::schedule(Callback callback, void* target, float interval, unsigned repeat,
                         float delay, bool paused, const std::string& key) {
    if (!callback) {
        ENGINE_LOG_WARN("scheduler: timer '%s' without a callback ignored", key.c_str());
        return;
    }
    // A live timer is restarted in place, so the entry count stays as it is and paused is not
    // applied.
    if (Timer* existing = findTimer(target, key, nullptr, false)) {
        existing->callback = std::move(callback);
        existing->restart(interval, repeat, delay);
        return;
    }
    auto timer = std::make_shared<Timer>();
    timer->target = target;
    timer->key = key;
    timer->callback = std::move(callback);
    timer->restart(interval, repeat, delay);
    addTimer(std::move(timer), paused);
}

void Scheduler::schedule(Callback callback, void* target, float interval, bool paused,
                         const std::string& key) {
    schedule(std::move(callback), target, interval, REPEAT_FOREVER, 0.0f, paused, key);
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned repeat,
                         float delay, bool paused) {
    // A null selector must not get through, because findTimer and fire would take the timer for a
    // keyed one.
    if (!selector || !target) {
        ENGINE_LOG_WARN("scheduler: selector timer without selector or target ignored");
        return;
    }
    if (Timer* existing = findTimer(target, std::string(), selector, true)) {
        existing->restart(interval, repeat, delay);
        return;
    }
    auto timer = std::make_shared<Timer>();
    timer->target = target;
    timer->selector = selector;
    timer->selectorTarget = target;
    timer->restart(interval, repeat, delay);
    addTimer(std::move(timer), paused);
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, bool paused) {
    schedule(selector, target, interval, REPEAT_FOREVER, 0.0f, paused);
}

void Scheduler::scheduleUpdate(void* target, int priority, bool paused, Callback callback) {
    if (!callback) {
        return;
    }
    for (auto& entry : updates_) {
        if (!entry->removed && entry->target == target) {
            // Rescheduling moves the update to its new priority; the old entry retires.
            entry->removed = true;
            // Nothing is swept here, so the state stays in targets_ even at 0 entries; stateFor
            // below finds it again and the target keeps its pause flag.
            --entry->state->entries;
            break;
        }
    }
    auto entry = std::make_shared<UpdateEntry>();
    entry->target = target;
    entry->priority = priority;
    entry->order = nextOrder_++;
    entry->callback = std::move(callback);
    entry->state = stateFor(target, paused);
    // Finds the position after all entries of equal priority: adding priority 0 to 0, 0, 5 inserts
    // at index 2. Retired entries still hold their places, so the list remains sorted.
    auto position = std::upper_bound(
        updates_.begin(), updates_.end(), priority,
        [](int value, const std::shared_ptr<UpdateEntry>& e) { return value < e->priority; });
    updates_.insert(position, std::move(entry));
}

void Scheduler::unschedule(const std::string& key, void* target) {
    if (Timer* timer = findTimer(target, key, nullptr, false)) {
        timer->removed = true;
        --timer->state->entries;
    }
    removeEntriesMarked();
}

void Scheduler::unschedule(SEL_SCHEDULE selector, Ref* target) {
    if (Timer* timer = findTimer(target, std::string(), selector, true)) {
        timer->removed = true;
        --timer->state->entries;
    }
    removeEntriesMarked();
}

void Scheduler::unscheduleUpdate(void* target) {
    for (auto& entry : updates_) {
        if (!entry->removed && entry->target == target) {
            entry->removed = true;
            --entry->state->entries;
        }
    }
    removeEntriesMarked();
}

// Marks the timers only; the call to unscheduleUpdate marks the update and sweeps both lists.
void Scheduler::unscheduleAllForTarget(void* target) {
    for (auto& timer : timers_) {
        if (!timer->removed && timer->target == target) {
            timer->removed = true;
            --timer->state->entries;
        }
    }
    unscheduleUpdate(target);
}

void Scheduler::unscheduleAll() {
    for (auto& timer : timers_) {
        if (!timer->removed) {
            timer->removed = true;
            --timer->state->entries;
        }
    }
    for (auto& entry : updates_) {
        if (!entry->removed) {
            entry->removed = true;
            --entry->state->entries;
        }
    }
    removeEntriesMarked();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return findTimer(target, key, nullptr, false) != nullptr;
}

bool Scheduler::isScheduled(SEL_SCHEDULE selector, const Ref* target) const {
    return findTimer(target, std::string(), selector, true) != nullptr;
}

bool Scheduler::isUpdateScheduled(const void* target) const {
    return std::any_of(updates_.begin(), updates_.end(), [target](const auto& entry) {
        return !entry->removed && entry->target == target;
    });
}

// Takes effect within a running update too, because the flag is read right before each callback.
void Scheduler::pauseTarget(void* target) {
    auto found = targets_.find(target);
    if (found != targets_.end()) {
        found->second->paused = true;
    }
}

void Scheduler::resumeTarget(void* target) {
    auto found = targets_.find(target);
    if (found != targets_.end()) {
        found->second->paused = false;
    }
}

bool Scheduler::isTargetPaused(const void* target) const {
    auto found = targets_.find(target);
    return found != targets_.end() && found->second->paused;
}

void Scheduler::performFunctionInCocosThread(std::function<void()> work) {
    MainThreadQueue::instance().post(std::move(work));
}

// Adds the frame time and fires at most once. With interval 1.0 and 0.9 accumulated, a frame of
// 0.2 gives 1.1: the callback runs and 0.1 is carried over. A frame of 2.5 from zero leaves 1.5,
// still more than an interval, so the rest is dropped.
void Scheduler::fire(Timer& timer, double dt) {
    timer.elapsed += dt;
    double due = timer.waitingForDelay ? timer.delay : timer.interval;
    if (timer.elapsed + kTimeTolerance < due) {
        return;
    }
    auto sinceLastFiring = static_cast<float>(timer.elapsed);
    timer.waitingForDelay = false;
    // Firing within the tolerance can leave elapsed slightly below due; the clamp keeps the
    // remainder from going negative. After a delay the remainder counts towards the first
    // interval.
    timer.elapsed = std::max(0.0, timer.elapsed - due);
    if (timer.elapsed + kTimeTolerance >= timer.interval) {
        timer.elapsed = 0.0;  // a long frame fires once, not a burst
    }
    ++timer.fired;
    // With repeat 0 the first firing makes fired 1, which exceeds 0 and retires the timer; repeat
    // 2 allows three firings.
    if (timer.repeat != REPEAT_FOREVER && timer.fired > timer.repeat) {
        // Retire before the call, so that the callback may schedule the same key afresh.
        timer.removed = true;
        --timer.state->entries;
    }
    if (timer.selector) {
        (timer.selectorTarget->*timer.selector)(sinceLastFiring);
    } else {
        timer.callback(sinceLastFiring);
    }
}

void Scheduler::update(double dt) {
    if (updating_) {
        ENGINE_LOG_ERROR("scheduler: update called from inside an update; ignored");
        return;
    }
    // Drained before updating_ is set, so entries that this work schedules get into the snapshots
    // below and removals it makes are swept at once.
    MainThreadQueue::instance().drain();
    updating_ = true;
    // Snapshots: entries added during this update wait for the next one; entries removed during
    // it are skipped through their flag and stay alive until the snapshot goes.
    std::vector<std::shared_ptr<UpdateEntry>> updates = updates_;
    for (const auto& entry : updates) {
        if (!entry->removed && !entry->state->paused) {
            entry->callback(static_cast<float>(dt));
        }
    }
    std::vector<std::shared_ptr<Timer>> timers = timers_;
    for (const auto& timer : timers) {
        if (!timer->removed && !timer->state->paused) {
            fire(*timer, dt);
        }
    }
    updating_ = false;
    removeEntriesMarked();
}

// Does nothing during an update; update calls it again at the end. Until then a state with 0
// entries stays in targets_, so a target unscheduled and rescheduled in one callback keeps its
// pause flag.
void Scheduler::removeEntriesMarked() {
    if (updating_) {
        return;
    }
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                                 [](const auto& timer) { return timer->removed; }),
                  timers_.end());
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(),
                                  [](const auto& entry) { return entry->removed; }),
                   updates_.end());
    for (auto it = targets_.begin(); it != targets_.end();) {
        it = it->second->entries == 0 ? targets_.erase(it) : std::next(it);
    }
}

}  // namespace engine
