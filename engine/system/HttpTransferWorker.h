#pragma once
// The libcurl side of the HTTP client: one thread that runs every transfer (several at once through
// a curl multi handle). It knows nothing of Ref objects or the main thread; jobs are plain copies and
// each result goes to the completion function, called on the worker thread.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

struct HttpTransferJob {
    uint64_t id = 0;
    bool post = false;
    std::string url;
    std::vector<std::string> headers;
    std::vector<char> body;
    std::chrono::milliseconds connectTimeout{10000};
    std::chrono::milliseconds transferTimeout{30000};
    size_t maxResponseBytes = 16u << 20;
};

struct HttpTransferResult {
    uint64_t id = 0;
    bool succeeded = false;
    long status = 0;
    std::vector<char> body;
    std::string error;
};

class HttpTransferWorker {
public:
    using Completion = std::function<void(HttpTransferResult&&)>;

    explicit HttpTransferWorker(Completion completion);
    // Aborts what is queued or in flight; the completion is not called for them.
    ~HttpTransferWorker();
    HttpTransferWorker(const HttpTransferWorker&) = delete;
    HttpTransferWorker& operator=(const HttpTransferWorker&) = delete;

    void submit(HttpTransferJob job);

private:
    struct Transfer;
    void run();
    void runWithoutCurl();
    void wake();
    static HttpTransferResult failedToStart(uint64_t id);

    Completion completion_;
    std::mutex mutex_;
    std::condition_variable idle_;
    std::deque<HttpTransferJob> queued_;
    bool stopping_ = false;
    void* multi_ = nullptr;
    std::thread thread_;
};

}  // namespace engine
