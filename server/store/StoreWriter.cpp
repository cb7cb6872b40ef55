/*
 * Queues jobs from other threads and runs them in batches on one thread. The mutex guards the
 * queue, the counters and the open and closing flags, but is released while jobs and completions
 * run, so submitting never waits for the database. The context and the stores belong to the thread
 * from its start in open() until close() has joined it.
 */
#include "server/store/StoreWriter.h"

#include "engine/core/Log.h"
#include "server/store/Schema.h"

namespace server::store {

StoreWriter::StoreWriter(std::function<int64_t()> clock, uint64_t seed, int64_t initialRoomCards) {
    ctx_.now = std::move(clock);
    ctx_.random.seed(seed);
    ctx_.initialRoomCards = initialRoomCards;
}

StoreWriter::~StoreWriter() { close(); }

bool StoreWriter::open(const std::filesystem::path& file) {
    // Reopening starts from a closed state, with the earlier thread joined and its queue written.
    close();
    if (!ctx_.db.open(file.string()) || !prepareConnection(ctx_.db)) {
        ctx_.db.close();
        return false;
    }
    // The stores must exist before the thread starts, because jobs receive them by reference.
    stores_ = std::make_unique<WriterStores>(ctx_);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = true;
        closing_ = false;
    }
    thread_ = std::thread([this] { run(); });
    return true;
}

void StoreWriter::close() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!open_) {
            return;
        }
        // From here submit() refuses new jobs, so the queue can only shrink and the thread is sure
        // to end. open_ stays true until the join, which keeps flush() waiting for the jobs still
        // being drained.
        closing_ = true;
    }
    wake_.notify_all();
    // The mutex must not be held here, as the thread needs it to take its last batches. For the
    // same reason a job or completion must not call close(): the thread would join itself.
    thread_.join();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = false;
    }
    finished_.notify_all();
    // The stores refer to the context, so they go before its connection is closed.
    stores_.reset();
    ctx_.db.close();
}

bool StoreWriter::isOpen() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return open_ && !closing_;
}

void StoreWriter::submit(Job job, Completion done) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (open_ && !closing_) {
            queue_.push_back(Queued{std::move(job), std::move(done)});
            ++submitted_;
            wake_.notify_one();
            return;
        }
    }
    // Reached with the mutex released, so the completion, which runs on the caller's own thread
    // here, may call the writer again.
    ENGINE_LOG_ERROR("store: a write was submitted while the writer is closed; nothing written");
    if (done) {
        done(false);
    }
}

void StoreWriter::flush() {
    std::unique_lock<std::mutex> lock(mutex_);
    // The target is fixed at entry, so later submissions don't prolong the wait: with 5 submitted
    // and 2 completed it returns once completed_ reaches 5. Calling this from a job or completion
    // would block the thread that has to advance completed_.
    const uint64_t target = submitted_;
    finished_.wait(lock, [&] { return completed_ >= target || !open_; });
}

uint64_t StoreWriter::batchesCommitted() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return batches_;
}

void StoreWriter::run() {
    for (;;) {
        std::deque<Queued> batch;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [&] { return !queue_.empty() || closing_; });
            if (queue_.empty()) {
                return;  // closing, and everything queued has been written
            }
            // Takes at most kMaxBatch jobs: 600 waiting jobs become batches of 256, 256 and 88.
            // The rest need no new wake-up, since the wait's condition already holds on the next
            // pass.
            while (!queue_.empty() && batch.size() < kMaxBatch) {
                batch.push_back(std::move(queue_.front()));
                queue_.pop_front();
            }
        }
        runBatch(batch);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Counted only after runBatch has called the completions, so flush() covers them as
            // well as the commit.
            completed_ += batch.size();
        }
        finished_.notify_all();
    }
}

void StoreWriter::runBatch(std::deque<Queued>& batch) {
    // Without the batch's transaction (another connection held the file past the busy time-out)
    // every job still runs, each operation committing on its own.
    const bool grouped = ctx_.db.exec("BEGIN IMMEDIATE");
    for (Queued& queued : batch) {
        queued.job(*stores_);
    }
    bool committed = true;
    if (grouped) {
        committed = ctx_.db.exec("COMMIT");
        if (!committed) {
            ENGINE_LOG_ERROR("store: a batch of %zu writes could not be committed", batch.size());
            // Ends a transaction that the failed commit may have left open; otherwise the next
            // batch's BEGIN would be refused.
            ctx_.db.exec("ROLLBACK");
        }
    }
    if (committed) {
        std::lock_guard<std::mutex> lock(mutex_);
        ++batches_;
    }
    // Runs without the mutex, so a completion may submit further jobs; they join a later batch.
    for (Queued& queued : batch) {
        if (queued.done) {
            queued.done(committed);
        }
    }
}

}  // namespace server::store
