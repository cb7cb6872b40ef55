#pragma once
// The client end of one TCP connection: resolve, connect with a bounded wait, then a loop on a
// thread of its own that reads what arrives and writes what the delegate queues, woken at once
// when something is queued (wake). Knows nothing of packets. Used for one connection only; shared with its reading thread, so it lives until both
// its owner and the loop are done with it.
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

#include "net/AddressResolver.h"
#include "net/BSDSocketDelegate.h"
#include "net/BSDSocketWakeUp.h"

namespace net {

struct SocketTimings {
    int connectWaitMs = 2000;  // per address tried
    // Longest wait of the reading loop between looks at the delegate; a wake ends it sooner.
    // Bounds how late the loop sees room in a full receive queue again.
    int loopWaitMs = 50;
};

class BSDSocket {
public:
    explicit BSDSocket(AddressResolver resolver = systemResolve, SocketTimings timings = {});
    ~BSDSocket();
    BSDSocket(const BSDSocket&) = delete;
    BSDSocket& operator=(const BSDSocket&) = delete;

    // Not owned. Clearing it waits until a call in flight on the reading thread has returned, so
    // that no call reaches a delegate after it has detached itself.
    void setDelegate(BSDSocketDelegate* delegate);

    // Resolves and connects, blocking for at most the connect wait per address tried. Reports a
    // failure to the delegate (once) and returns false; true when the connection is open or still
    // completing after the wait.
    bool doconnect(const char* host, int port);

    // Starts the reading loop on a detached thread that keeps the socket alive until it ends.
    static void startReadingThread(const std::shared_ptr<BSDSocket>& socket);

    // The reading loop; runs on the reading thread until the connection ends.
    void clientSendAndRecv();

    // The loop looks at the delegate now: a chunk was queued, or room was made for received data.
    // Safe from any thread, before or while the loop runs.
    void wake() { wakeUp_.signal(); }

    void setManualCloseFlag(bool manualClose) { manualClose_ = manualClose; }
    // Ends the loop at once without a report (the owner is going away).
    void stop() {
        stop_ = true;
        wake();
    }

    // Closes the descriptor once: -1 when there was none, 0 when already closed, else the result
    // of the close. While the loop runs the connection is only shut down here and the loop closes
    // the descriptor as it ends, so that a reused descriptor number is never read by this loop.
    int Close();

    int descriptor() const;
    bool isLoopRunning() const { return loopRunning_; }
    // Reading loops of this process that have not ended yet.
    static int runningLoops();

    // Kept for the interface of the original socket; they have nothing to do here.
    void ConnectSuccess() {}
    void name_resolve() {}
    static void u_alarm_handler(int) {}

private:
    enum class Report { ConnectError, Disconnect };
    enum class Attempt { Connected, NextAddress, Failed };

    Attempt tryAddress(const ResolvedAddress& address);
    bool sendCompletely(int fd, const uint8_t* data, size_t size);
    // One wait of the loop on the connection and the wake-up; revents are the connection's.
    int waitWithWakeUp(int fd, short events, short& revents, bool& woken);
    // Reports a failure once per connection; a drop is silent after manual close or stop.
    void report(Report kind);
    BSDSocketDelegate* lockedDelegate(std::unique_lock<std::mutex>& lock);
    void closeAtLoopEnd();

    AddressResolver resolver_;
    SocketTimings timings_;
    BSDSocketWakeUp wakeUp_;

    mutable std::mutex descriptorMutex_;
    int descriptor_ = -1;

    std::mutex delegateMutex_;
    BSDSocketDelegate* delegate_ = nullptr;

    std::atomic<bool> manualClose_{false};
    std::atomic<bool> stop_{false};
    std::atomic<bool> closed_{false};
    std::atomic<bool> loopRunning_{false};
    std::atomic<bool> reported_{false};
};

}  // namespace net
