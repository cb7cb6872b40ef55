#pragma once
// Keeps the store's writer busy on one job until released, so that what is queued meanwhile waits
// and the waiting shows. Bounded: the job gives up after ten seconds even if nobody releases it.
#include <chrono>
#include <future>
#include <memory>

#include "server/store/StoreWriter.h"

namespace nettest {

class HeldWriter {
public:
    explicit HeldWriter(server::store::StoreWriter& writer) {
        auto entered = std::make_shared<std::promise<void>>();
        std::future<void> inside = entered->get_future();
        writer.submit([entered, release = release_.get_future().share()](server::store::WriterStores&) {
            entered->set_value();
            release.wait_for(std::chrono::seconds(10));
        });
        inside.wait();
    }
    ~HeldWriter() { release(); }
    HeldWriter(const HeldWriter&) = delete;
    HeldWriter& operator=(const HeldWriter&) = delete;

    void release() {
        if (!released_) {
            released_ = true;
            release_.set_value();
        }
    }

private:
    std::promise<void> release_;
    bool released_ = false;
};

}  // namespace nettest
