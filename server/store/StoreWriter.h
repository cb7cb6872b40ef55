#pragma once
// The store's writes off the event loop: jobs run on a thread of their own, over a connection of
// their own to the same file, in the order they were queued. Every job waiting when the writer
// wakes runs in one transaction, each job in a savepoint of its own, and the lot is committed at
// once (one sync under synchronous=FULL). Only then is each job's completion called, on the
// writer's thread: whatever a client is told about a write is sent after the write is durable.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "server/store/AccountStore.h"
#include "server/store/RecordStore.h"
#include "server/store/RoomStore.h"
#include "server/store/StoreContext.h"

namespace server::store {

// The parts of the store that writer jobs use, on the writer's connection.
struct WriterStores {
    explicit WriterStores(StoreContext& context) : accounts(context), rooms(context), records(context) {}

    AccountStore accounts;
    RoomStore rooms;
    RecordStore records;
};

class StoreWriter {
public:
    using Job = std::function<void(WriterStores&)>;
    // committed: the batch the job ran in was committed; false when its work was lost with it.
    using Completion = std::function<void(bool committed)>;

    // Jobs in one batch at most, so that a flood of writes still commits now and then.
    static constexpr size_t kMaxBatch = 256;

    // The clock, a seed for the writer's own random source (a different one from the store's, so
    // that their picks never collide) and the room cards of accounts the writer creates.
    StoreWriter(std::function<int64_t()> clock, uint64_t seed, int64_t initialRoomCards);
    ~StoreWriter();
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    // Opens the writer's connection to a file the store has prepared, and starts the thread.
    bool open(const std::filesystem::path& file);
    // Runs and commits what is queued, then ends the thread and closes the connection.
    void close();
    bool isOpen() const;

    // Queues a job; its completion runs on the writer's thread after the commit. While the writer
    // is closed nothing runs and the completion is called at once with false.
    void submit(Job job, Completion done = {});

    // A job with a result, handed to its completion with whether it was committed.
    template <typename Result>
    void submit(std::function<Result(WriterStores&)> job, std::function<void(bool, Result)> done) {
        auto result = std::make_shared<Result>();
        submit([job = std::move(job), result](WriterStores& stores) { *result = job(stores); },
               [done = std::move(done), result](bool committed) {
                   if (done) done(committed, std::move(*result));
               });
    }

    // Waits until every job queued before the call has been committed and completed.
    void flush();

    // Batches committed so far: each one sync of the database file.
    uint64_t batchesCommitted() const;

private:
    struct Queued {
        Job job;
        Completion done;
    };

    void run();
    void runBatch(std::deque<Queued>& batch);

    StoreContext ctx_;
    std::unique_ptr<WriterStores> stores_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;      // jobs queued, or closing
    std::condition_variable finished_;  // a batch completed
    std::deque<Queued> queue_;
    uint64_t submitted_ = 0;
    uint64_t completed_ = 0;
    uint64_t batches_ = 0;
    bool open_ = false;
    bool closing_ = false;
    std::thread thread_;
};

}  // namespace server::store
