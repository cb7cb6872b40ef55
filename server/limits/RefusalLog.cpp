/*
 * Decides under the mutex whether a refusal is logged or only counted, then writes the line after
 * unlocking, so logging does not hold up other callers.
 */
#include "server/limits/RefusalLog.h"

#include "engine/core/Log.h"

namespace server::limits {

namespace {

constexpr size_t kSweepAtKeys = 4096;

}  // namespace

RefusalLog::RefusalLog(int64_t intervalMs, LimitClock clock) : intervalMs_(intervalMs), clock_(std::move(clock)) {}

bool RefusalLog::refused(const std::string& what, const std::string& key, const std::string& reason) {
    const int64_t now = clock_();
    uint64_t unlogged = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (entries_.size() >= kSweepAtKeys) {
            for (auto it = entries_.begin(); it != entries_.end();) {
                // Entries still inside their interval stay, as dropping one would let its key log
                // again early.
                it = now - it->second.loggedAt >= intervalMs_ ? entries_.erase(it) : std::next(it);
            }
        }
        auto [it, fresh] = entries_.try_emplace(key);
        Entry& entry = it->second;
        // A fresh entry has loggedAt 0, so without this test a clock still below the interval
        // would swallow a key's first refusal.
        if (!fresh && now - entry.loggedAt < intervalMs_) {
            ++entry.unlogged;
            return false;
        }
        // With a 60 s interval, refusals at 0, 10, 20 and 61 s log the first and the last, which
        // reports 2 more.
        unlogged = entry.unlogged;
        entry.loggedAt = now;
        entry.unlogged = 0;
    }
    if (unlogged > 0) {
        ENGINE_LOG_WARN("%s %s: %s (%llu more refused since the last line)", what.c_str(), key.c_str(), reason.c_str(),
                        static_cast<unsigned long long>(unlogged));
    } else {
        ENGINE_LOG_WARN("%s %s: %s", what.c_str(), key.c_str(), reason.c_str());
    }
    return true;
}

}  // namespace server::limits
