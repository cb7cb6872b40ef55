#pragma once
// Time as the table sees it: milliseconds from an arbitrary start. The host injects the clock; the
// table never reads the wall clock, so tests drive every time-out by hand.
#include <cstdint>

namespace server::game {

class GameClock {
public:
    virtual ~GameClock() = default;
    virtual int64_t nowMs() const = 0;
};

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
