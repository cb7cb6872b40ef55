/*
 * Collects work under a mutex and runs it on whichever thread calls drain(), which does not check
 * that this is the main one.
 */
#include "engine/core/MainThreadQueue.h"

namespace engine {

MainThreadQueue& MainThreadQueue::instance() {
    static MainThreadQueue queue;
    return queue;
}

MainThreadQueue::MainThreadQueue() : mainThread_(std::this_thread::get_id()) {}

void MainThreadQueue::post(std::function<void()> work) {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(work));
}

size_t MainThreadQueue::drain() {
    std::deque<std::function<void()>> batch;
    {
        // Taking the whole queue at once frees the lock before any work runs, so an item can post
        // again without deadlocking.
        std::lock_guard<std::mutex> lock(mutex_);
        batch.swap(queue_);
    }
    for (auto& work : batch) {
        work();
    }
    return batch.size();
}

size_t MainThreadQueue::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size();
}

size_t MainThreadQueue::discardPending() {
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        dropped.swap(queue_);
    }
    return dropped.size();  // destroyed outside the lock: captured objects may post again
}

bool MainThreadQueue::isMainThread() const {
    // The lock is needed because setMainThread() may change the id from another thread.
    std::lock_guard<std::mutex> lock(mutex_);
    return std::this_thread::get_id() == mainThread_;
}

void MainThreadQueue::setMainThread(std::thread::id id) {
    std::lock_guard<std::mutex> lock(mutex_);
    mainThread_ = id;
}

}  // namespace engine
