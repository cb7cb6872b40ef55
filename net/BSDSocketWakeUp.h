#pragma once
// The wake-up of a socket's reading loop: a descriptor in the loop's poll set that another thread
// makes readable, so that a chunk queued to send or a stop is seen at once instead of after the
// loop's wait. Level-triggered: a signal given before the loop starts waiting is not lost.
namespace net {

class BSDSocketWakeUp {
public:
    BSDSocketWakeUp();
    ~BSDSocketWakeUp();
    BSDSocketWakeUp(const BSDSocketWakeUp&) = delete;
    BSDSocketWakeUp& operator=(const BSDSocketWakeUp&) = delete;

    // -1 when none could be made: the loop then only wakes at the end of each wait.
    int descriptor() const { return fd_; }
    // Makes the descriptor readable; safe from any thread.
    void signal();
    // Back to not readable; called by the loop after it woke.
    void clear();

private:
    int fd_ = -1;
};

}  // namespace net
