#pragma once
// At most `limit` events per key (a peer address, an account) in any window of `windowMs`. Only
// allowed events are remembered, at most `limit` per key, and keys whose events have all left the
// window are forgotten, so a peer cannot grow it by asking more. Thread-safe.
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

#include "server/limits/LimitClock.h"

namespace server::limits {

class RateLimiter {
public:
    RateLimiter(int limit, int64_t windowMs, LimitClock clock = steadyMilliseconds);

    // Counts the event and says yes while the key has had fewer than `limit` in the window.
    bool allow(const std::string& key);
    // Milliseconds until the key may act again; 0 when it may now.
    int64_t waitMs(const std::string& key);

    int limit() const { return limit_; }
    int64_t windowMs() const { return windowMs_; }

private:
    void forgetOldLocked(int64_t now);

    int limit_;
    int64_t windowMs_;
    LimitClock clock_;
    std::mutex mutex_;
    std::unordered_map<std::string, std::deque<int64_t>> events_;
    int64_t lastSweep_ = 0;
};

}  // namespace server::limits
