#pragma once
// Work handed to the frame loop from other threads (reading threads, the HTTP worker, the voice
// kit). Any thread may post; the director drains the queue once per frame on the main thread.
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace engine {

class MainThreadQueue {
public:
    static MainThreadQueue& instance();

    void post(std::function<void()> work);
    // Runs the work queued before this call, in order; work posted while draining waits for the
    // next drain. Returns how many items ran.
    size_t drain();
    size_t pending() const;
    // Drops the work not yet run (a test returning to a clean state); returns how much.
    size_t discardPending();

    // The thread that runs the frame loop: by default the first thread that asked for the queue.
    bool isMainThread() const;
    void setMainThread(std::thread::id id);

private:
    MainThreadQueue();

    mutable std::mutex mutex_;
    std::deque<std::function<void()>> queue_;
    std::thread::id mainThread_;
};

// Shorthand used by code that hands a result back to the frame loop.
inline void performFunctionInMainThread(std::function<void()> work) {
    MainThreadQueue::instance().post(std::move(work));
}

}  // namespace engine
