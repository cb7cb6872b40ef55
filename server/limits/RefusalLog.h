#pragma once
// Refusals are logged once per key (a peer, an account) and interval, not once per packet: the
// first refusal of an interval is logged, the ones after it are only counted and the count goes
// into the next line. Thread-safe.
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

#include "server/limits/LimitClock.h"

namespace server::limits {

class RefusalLog {
public:
    explicit RefusalLog(int64_t intervalMs = 60000, LimitClock clock = steadyMilliseconds);

    // Logs "<what> <key>: <reason>" at warning level when the key's interval allows it, with the
    // number of refusals that were not logged since the last line. True when it logged.
    bool refused(const std::string& what, const std::string& key, const std::string& reason);

private:
    struct Entry {
        int64_t loggedAt = 0;
        uint64_t unlogged = 0;
    };

    int64_t intervalMs_;
    LimitClock clock_;
    std::mutex mutex_;
    std::unordered_map<std::string, Entry> entries_;
};

}  // namespace server::limits
