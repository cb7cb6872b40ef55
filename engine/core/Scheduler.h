#pragma once
// Per-frame work of the frame loop: update callbacks ordered by priority and interval timers with
// repeat counts and delays, grouped by target so that a target can be paused, resumed or cleared
// as a whole. Work handed over by other threads (MainThreadQueue) runs at the start of each update.
//
// Timing: a timer counts time from the moment it is scheduled; it fires on the first frame at which
// its accumulated time reaches the delay (first firing, when given) or the interval, at most once
// per frame, and a long frame does not cause a burst of catch-up firings. Changes made during an
// update (scheduling, unscheduling, pausing) are safe; new entries first run in the next update.
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Callbacks.h"

namespace engine {

class Scheduler {
public:
    using Callback = std::function<void(float)>;

    // A timer fires (repeat + 1) times; with REPEAT_FOREVER until it is unscheduled.
    static constexpr unsigned REPEAT_FOREVER = UINT_MAX - 1;
    // Engine parts that must run before every client update use this priority.
    static constexpr int PRIORITY_SYSTEM = INT_MIN;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Timers identified by (target, key). Scheduling an existing key restarts it with the new
    // interval, repeat and delay. A target seen for the first time starts paused or not as given;
    // a known target keeps its pause state.
    void schedule(Callback callback, void* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(Callback callback, void* target, float interval, bool paused,
                  const std::string& key);
    // Timers identified by (target, member function).
    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned repeat, float delay,
                  bool paused);
    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, bool paused);

    // One update callback per target, run every frame; lower priorities run first, equal
    // priorities in the order they were scheduled. All updates run before all timers.
    void scheduleUpdate(void* target, int priority, bool paused, Callback callback);
    template <typename T>
    void scheduleUpdate(T* target, int priority, bool paused) {
        scheduleUpdate(static_cast<void*>(target), priority, paused,
                       [target](float dt) { target->update(dt); });
    }

    void unschedule(const std::string& key, void* target);
    void unschedule(SEL_SCHEDULE selector, Ref* target);
    void unscheduleUpdate(void* target);
    void unscheduleAllForTarget(void* target);
    void unscheduleAll();

    bool isScheduled(const std::string& key, const void* target) const;
    bool isScheduled(SEL_SCHEDULE selector, const Ref* target) const;
    bool isUpdateScheduled(const void* target) const;

    // Pausing a target with nothing scheduled has no effect.
    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(const void* target) const;

    // Hands work to the frame loop from any thread (same queue as performFunctionInMainThread).
    void performFunctionInCocosThread(std::function<void()> work);

    // One frame: drains the main-thread queue, runs updates, then timers.
    void update(double dt);

private:
    struct TargetState;
    struct Timer;
    struct UpdateEntry;

    std::shared_ptr<TargetState> stateFor(void* target, bool paused);
    Timer* findTimer(const void* target, const std::string& key, SEL_SCHEDULE selector,
                     bool bySelector) const;
    void addTimer(std::shared_ptr<Timer> timer, bool paused);
    void fire(Timer& timer, double dt);
    void removeEntriesMarked();

    std::vector<std::shared_ptr<Timer>> timers_;
    std::vector<std::shared_ptr<UpdateEntry>> updates_;
    std::unordered_map<const void*, std::shared_ptr<TargetState>> targets_;
    uint64_t nextOrder_ = 0;
    bool updating_ = false;
};

}  // namespace engine
