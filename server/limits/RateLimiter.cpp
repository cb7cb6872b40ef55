/*
 * Holds the times of the allowed events per key, oldest first, and drops those that left the
 * window before counting a new one. One mutex guards the map and the sweep time.
 */
#include "server/limits/RateLimiter.h"

#include <algorithm>

namespace server::limits {

namespace {

// How many keys may be held before a sweep drops the idle ones early.
constexpr size_t kSweepAtKeys = 4096;

}  // namespace

RateLimiter::RateLimiter(int limit, int64_t windowMs, LimitClock clock)
    : limit_(std::max(limit, 0)), windowMs_(std::max<int64_t>(windowMs, 1)), clock_(std::move(clock)) {}

void RateLimiter::forgetOldLocked(int64_t now) {
    // Below 4096 keys a sweep runs at most once per window; from there on, every allow sweeps.
    if (events_.size() < kSweepAtKeys && now - lastSweep_ < windowMs_) {
        return;
    }
    lastSweep_ = now;
    for (auto it = events_.begin(); it != events_.end();) {
        it = it->second.empty() || now - it->second.back() >= windowMs_ ? events_.erase(it) : std::next(it);
    }
}

bool RateLimiter::allow(const std::string& key) {
    const int64_t now = clock_();
    std::lock_guard<std::mutex> lock(mutex_);
    // Must come before the reference below is taken, since the sweep may erase this very key.
    forgetOldLocked(now);
    std::deque<int64_t>& seen = events_[key];
    while (!seen.empty() && now - seen.front() >= windowMs_) {
        seen.pop_front();
    }
    if (static_cast<int>(seen.size()) >= limit_) {
        return false;
    }
    seen.push_back(now);
    return true;
}

int64_t RateLimiter::waitMs(const std::string& key) {
    const int64_t now = clock_();
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = events_.find(key);
    if (it == events_.end() || static_cast<int>(it->second.size()) < limit_ || it->second.empty()) {
        return limit_ > 0 ? 0 : windowMs_;
    }
    // A place frees when the oldest event leaves: with a full key, window 1000, oldest at 200 and
    // now 700, the wait is 500.
    return std::max<int64_t>(0, it->second.front() + windowMs_ - now);
}

}  // namespace server::limits
