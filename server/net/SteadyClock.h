#pragma once
// The tables' clock in a running server: milliseconds of the monotonic clock since it was made.
#include <chrono>

#include "server/game/GameClock.h"

namespace server::net {

class SteadyClock : public game::GameClock {
public:
    int64_t nowMs() const override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace server::net
