#pragma once
// Time as the table sees it: milliseconds from an arbitrary start. The host injects the clock; the
// table never reads the wall clock, so tests drive every time-out by hand.
#include <cstdint>
#include <optional>

namespace server::game {

class GameClock {
public:
    virtual ~GameClock() = default;
    virtual int64_t nowMs() const = 0;
};

// Keeps in `next` the earlier of it and `at` (deadlines are optional: none means never).
inline void keepEarliest(std::optional<int64_t>& next, std::optional<int64_t> at) {
    if (at && (!next || *at < *next)) {
        next = at;
    }
}

// When a chair's task that began at `since` runs out: at once for a chair the table plays for
// (trustee), after the time-out otherwise, never when the time-out is negative.
inline std::optional<int64_t> taskRunsOutAt(int64_t since, bool trustee, int64_t timeoutMs) {
    if (trustee) {
        return since;
    }
    if (timeoutMs < 0) {
        return std::nullopt;
    }
    return since + timeoutMs;
}

// A clock that only moves when told to.
class ManualClock : public GameClock {
public:
    int64_t nowMs() const override { return now_; }
    void advanceMs(int64_t ms) { now_ += ms; }
    void setMs(int64_t ms) { now_ = ms; }

private:
    int64_t now_ = 0;
};

}  // namespace server::game
