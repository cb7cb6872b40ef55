#pragma once
// Asynchronous HTTP for the client code: requests are sent from the main thread, transferred on one
// worker thread, and their callbacks run on the main thread when the frame loop drains the
// MainThreadQueue. Destroying a client drops everything still pending without calling back.
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/system/HttpRequest.h"
#include "engine/system/HttpResponse.h"

namespace engine {

class HttpTransferWorker;
struct HttpTransferResult;

class HttpClient {
public:
    static constexpr int kDefaultConnectTimeoutSeconds = 10;
    static constexpr int kDefaultTransferTimeoutSeconds = 30;
    // A peer must not make us hold more than this for one answer.
    static constexpr size_t kDefaultMaxResponseBytes = 16u << 20;

    // The process-wide client; destroyInstance cancels what it has pending.
    static HttpClient* getInstance();
    static void destroyInstance();

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Queues the request (retained until its callback has run). Main thread only.
    void send(HttpRequest* request);

    // Defaults for requests that set no time-out of their own.
    void setTimeoutForConnect(int seconds) { connectTimeout_ = std::chrono::seconds(seconds); }
    int getTimeoutForConnect() const;
    void setTimeoutForRead(int seconds) { transferTimeout_ = std::chrono::seconds(seconds); }
    int getTimeoutForRead() const;
    void setMaxResponseBytes(size_t bytes) { maxResponseBytes_ = bytes; }

    // Requests sent whose callbacks have not run yet.
    size_t pendingCount() const { return pending_.size(); }

private:
    void deliver(HttpTransferResult& result);

    std::chrono::milliseconds connectTimeout_{std::chrono::seconds(kDefaultConnectTimeoutSeconds)};
    std::chrono::milliseconds transferTimeout_{std::chrono::seconds(kDefaultTransferTimeoutSeconds)};
    size_t maxResponseBytes_ = kDefaultMaxResponseBytes;
    uint64_t nextId_ = 1;
    // Touched on the main thread only: sending, delivering and destruction all happen there.
    std::map<uint64_t, RefPtr<HttpRequest>> pending_;
    // Completions queued for the main thread hold a weak view of this; once it is gone they do
    // nothing, so a late completion never reaches a destroyed client.
    std::shared_ptr<char> liveness_;
    std::unique_ptr<HttpTransferWorker> worker_;
};

}  // namespace engine
