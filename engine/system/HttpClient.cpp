/*
 * Copies each HttpRequest into a plain job for the worker thread and brings the result back to the
 * main thread. send() files the request under a fresh id; the worker's completion only posts to
 * the MainThreadQueue, and deliver() later finds the request by that id and runs its callback.
 */
#include "engine/system/HttpClient.h"

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/system/HttpTransferWorker.h"

namespace engine {
namespace {

std::unique_ptr<HttpClient>& processClient() {
    static std::unique_ptr<HttpClient> client;
    return client;
}

}  // namespace

HttpClient* HttpClient::getInstance() {
    auto& client = processClient();
    if (!client) client = std::make_unique<HttpClient>();
    return client.get();
}

void HttpClient::destroyInstance() { processClient().reset(); }

HttpClient::HttpClient() : liveness_(std::make_shared<char>(0)) {
    std::weak_ptr<char> alive = liveness_;
    worker_ = std::make_unique<HttpTransferWorker>([this, alive](HttpTransferResult&& result) {
        // Held by a shared pointer so that copying the queued closure does not copy the body, and
        // so that deliver() can move the body out.
        auto shared = std::make_shared<HttpTransferResult>(std::move(result));
        MainThreadQueue::instance().post([this, alive, shared] {
            if (alive.expired()) return;
            deliver(*shared);
        });
    });
}

HttpClient::~HttpClient() {
    // Goes first, so completions already queued find the client gone. Joining the worker next
    // means no further completion can run while the other members are destroyed.
    liveness_.reset();
    worker_.reset();  // aborts transfers in flight and joins the worker
    pending_.clear();
}

int HttpClient::getTimeoutForConnect() const {
    return static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(connectTimeout_).count());
}

int HttpClient::getTimeoutForRead() const {
    return static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(transferTimeout_).count());
}

void HttpClient::send(HttpRequest* request) {
    if (!request) return;
    HttpTransferJob job;
    job.id = nextId_++;
    job.post = request->getRequestType() == HttpRequest::Type::POST;
    job.url = request->getUrl();
    job.headers = request->getHeaders();
    job.body = request->getRequestData();
    auto chosen = [](HttpRequest::Timeout own, std::chrono::milliseconds fallback) {
        // Zero or a negative value falls back: 5000 ms of its own is kept, 0 takes the client's
        // default.
        return own.count() > 0 ? own : fallback;
    };
    job.connectTimeout = chosen(request->getConnectTimeout(), connectTimeout_);
    job.transferTimeout = chosen(request->getTransferTimeout(), transferTimeout_);
    job.maxResponseBytes = maxResponseBytes_;
    pending_.emplace(job.id, RefPtr<HttpRequest>(request));
    worker_->submit(std::move(job));
}

void HttpClient::deliver(HttpTransferResult& result) {
    auto it = pending_.find(result.id);
    if (it == pending_.end()) return;
    // Taken out of the map before the callback runs, so the callback may send again and
    // pendingCount() no longer counts this request. The local reference keeps the request and its
    // callback alive during the call.
    RefPtr<HttpRequest> request = std::move(it->second);
    pending_.erase(it);
    if (!result.succeeded) {
        ENGINE_LOG_INFO("HTTP request \"%s\" failed: %s", request->getTag().c_str(),
                        result.error.c_str());
    }
    auto response = RefPtr<HttpResponse>::adopt(new HttpResponse(request.get()));
    response->setSucceed(result.succeeded);
    response->setResponseCode(result.status);
    response->setResponseData(std::move(result.body));
    response->setErrorBuffer(std::move(result.error));
    if (const auto& callback = request->getResponseCallback()) {
        callback(this, response.get());
    }
}

}  // namespace engine
