#pragma once
// The servers probe every connection with (0, 1) so that a live client's watchdog, which gives
// up after 25 to 30 silent seconds, never fires, and so that a dead client is found.
#include <atomic>
#include <chrono>
#include <cstdint>

namespace server::net {

struct KeepAliveSettings {
    std::chrono::milliseconds probeInterval{5000};
    // A connection that sends nothing through this many probes in a row is closed.
    int silentProbesBeforeClose = 6;
};

// Counters over every connection of a server stack (read from any thread).
struct KeepAliveStats {
    std::atomic<uint64_t> probesSent{0};
    std::atomic<uint64_t> probesAnswered{0};
    // A probe still unanswered when the next one was due.
    std::atomic<uint64_t> probesMissed{0};
    // Connections closed because the client stayed silent.
    std::atomic<uint64_t> silentCloses{0};
    // The slowest answer seen, from sending the probe to reading its answer.
    std::atomic<int64_t> slowestAnswerMs{0};

    void answered(int64_t ms) {
        ++probesAnswered;
        int64_t seen = slowestAnswerMs.load();
        while (ms > seen && !slowestAnswerMs.compare_exchange_weak(seen, ms)) {
        }
    }
};

}  // namespace server::net
