#pragma once
// The time the limits count in: milliseconds of a monotonic clock, injectable so that tests step
// through windows without waiting.
#include <chrono>
#include <cstdint>
#include <functional>

namespace server::limits {

using LimitClock = std::function<int64_t()>;

inline int64_t steadyMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace server::limits
