/*
 * Runs HTTP transfers on one thread through a curl multi handle. submit() queues a job under the
 * mutex and wakes the thread; each pass of run() starts queued jobs while slots are free, lets
 * curl make progress, reports finished transfers and then sleeps in the poll. The queue and the
 * stop flag are the state shared under the mutex, while the running transfers belong to the worker
 * thread alone. If curl gives no multi handle, a simpler loop fails each job so that callers still
 * get an answer.
 */
#include "engine/system/HttpTransferWorker.h"

#include <curl/curl.h>

#include <cctype>
#include <map>
#include <memory>

#include "engine/core/Log.h"

namespace engine {
namespace {

// More than this many at once gain nothing for a handful of pictures and SOAP calls.
constexpr size_t kMaxConcurrentTransfers = 8;

// curl guesses a scheme for a bare "host/path" (so "0/x" would go to 0.0.0.0); only an explicit
// http or https URL is fetched.
bool hasHttpScheme(const std::string& url) {
    auto startsWith = [&url](const char* prefix) {
        size_t n = std::char_traits<char>::length(prefix);
        if (url.size() < n) return false;
        for (size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

// curl's global set-up has to come before its other calls, and call_once keeps several workers
// from running it twice.
void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

// One job together with its curl handle. curl keeps pointers to this object, its error buffer and
// the body of the job, so a Transfer must stay at one address while it runs; run() therefore holds
// each in a unique_ptr.
struct HttpTransferWorker::Transfer {
    HttpTransferJob job;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::vector<char> body;
    bool tooLarge = false;
    char error[CURL_ERROR_SIZE] = {0};

    // run() detaches the handle from the multi handle before a Transfer dies, as curl requires
    // before the clean-up. A prepare() that stops halfway is covered by the null checks.
    ~Transfer() {
        if (headers) curl_slist_free_all(headers);
        if (easy) curl_easy_cleanup(easy);
    }

    static size_t onData(char* data, size_t size, size_t count, void* self) {
        auto* transfer = static_cast<Transfer*>(self);
        size_t bytes = size * count;
        // Reaching the limit exactly is allowed: with a limit of 10 and 8 bytes held, 2 more are
        // taken and 3 abort. This also covers answers that declare no length in advance.
        if (transfer->body.size() + bytes > transfer->job.maxResponseBytes) {
            transfer->tooLarge = true;
            return 0;  // aborts the transfer
        }
        transfer->body.insert(transfer->body.end(), data, data + bytes);
        return bytes;
    }

    bool prepare() {
        if (!hasHttpScheme(job.url)) return false;
        easy = curl_easy_init();
        if (!easy) return false;
        bool hasExpect = false;
        for (const auto& line : job.headers) {
            if (line.compare(0, 7, "Expect:") == 0) hasExpect = true;
            headers = curl_slist_append(headers, line.c_str());
        }
        // No "100-continue" round trip before a POST body.
        if (!hasExpect) headers = curl_slist_append(headers, "Expect:");
        curl_easy_setopt(easy, CURLOPT_URL, job.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // Keeps curl from using signals for its time-outs, which would not suit a process with
        // several threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(job.connectTimeout.count()));
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(job.transferTimeout.count()));
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                         static_cast<curl_off_t>(job.maxResponseBytes));
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::onData);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error);
        curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
        if (job.post || !job.body.empty()) {
            // The explicit size lets a body contain zero bytes; otherwise curl would measure it as
            // a C string.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(job.body.size()));
            // Never a null pointer: curl would then read the body from stdin.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, job.body.empty() ? "" : job.body.data());
            // A GET may carry a body too; curl would otherwise turn it into a POST.
            if (!job.post) curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "GET");
        }
        return true;
    }

    HttpTransferResult finish(CURLcode code) {
        HttpTransferResult result;
        result.id = job.id;
        // The status stays 0 when no answer arrived. A completed 404 gives succeeded false, the
        // error "HTTP status 404" and the body of the page; a transfer that broke off gives no
        // body.
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &result.status);
        if (code == CURLE_OK) {
            result.succeeded = result.status >= 200 && result.status < 300;
            if (!result.succeeded) result.error = "HTTP status " + std::to_string(result.status);
        } else if (tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            result.error = "response body larger than " + std::to_string(job.maxResponseBytes) +
                           " bytes";
        } else {
            // The buffer holds the more detailed text, but curl may leave it empty; then the
            // general text for the code is used.
            result.error = error[0] ? error : curl_easy_strerror(code);
        }
        // An error page is still handed over: callers may want to show or log it.
        if (code == CURLE_OK) result.body = std::move(body);
        return result;
    }
};

HttpTransferWorker::HttpTransferWorker(Completion completion) : completion_(std::move(completion)) {
    initialiseCurlOnce();
    multi_ = curl_multi_init();
    // Started last, because run() reads multi_ without a lock.
    thread_ = std::thread([this] { run(); });
}

HttpTransferWorker::~HttpTransferWorker() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the mutex so that the waiting loop cannot miss it between testing its
        // condition and going to sleep.
        stopping_ = true;
        queued_.clear();
    }
    wake();
    // The thread uses the multi handle until it ends, so the join must come before the clean-up.
    thread_.join();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void HttpTransferWorker::submit(HttpTransferJob job) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queued_.push_back(std::move(job));
    }
    wake();
}

// Covers both places where the thread can sleep: curl's poll and the condition variable of
// runWithoutCurl(). curl remembers a wake-up sent outside the poll and ends the next poll at once,
// so a job queued in mid-pass is not left waiting.
void HttpTransferWorker::wake() {
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
    idle_.notify_all();
}

HttpTransferResult HttpTransferWorker::failedToStart(uint64_t id) {
    HttpTransferResult failed;
    failed.id = id;
    failed.error = "cannot start the HTTP transfer";
    return failed;
}

void HttpTransferWorker::runWithoutCurl() {
    ENGINE_LOG_ERROR("libcurl multi handle unavailable; HTTP requests will fail");
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        idle_.wait(lock, [this] { return stopping_ || !queued_.empty(); });
        if (stopping_) return;
        uint64_t id = queued_.front().id;
        queued_.pop_front();
        // Released during the completion, so submit() is not blocked by it.
        lock.unlock();
        completion_(failedToStart(id));
        lock.lock();
    }
}

void HttpTransferWorker::run() {
    auto* multi = static_cast<CURLM*>(multi_);
    if (!multi) {
        runWithoutCurl();
        return;
    }
    std::map<CURL*, std::unique_ptr<Transfer>> active;
    for (;;) {
        std::vector<HttpTransferJob> starting;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) break;
            // Jobs picked in this pass count as well: with 6 active and 5 queued, 2 are taken and
            // 3 stay queued.
            while (!queued_.empty() && active.size() + starting.size() < kMaxConcurrentTransfers) {
                starting.push_back(std::move(queued_.front()));
                queued_.pop_front();
            }
        }
        for (auto& job : starting) {
            auto transfer = std::make_unique<Transfer>();
            transfer->job = std::move(job);
            if (!transfer->prepare() || curl_multi_add_handle(multi, transfer->easy) != CURLM_OK) {
                completion_(failedToStart(transfer->job.id));
                continue;
            }
            CURL* easy = transfer->easy;
            active.emplace(easy, std::move(transfer));
        }

        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            CURL* easy = message->easy_handle;
            // Both fields are copied out before the handle is removed, because curl's message does
            // not survive the removal.
            CURLcode code = message->data.result;
            curl_multi_remove_handle(multi, easy);
            auto it = active.find(easy);
            if (it == active.end()) continue;
            HttpTransferResult result = it->second->finish(code);
            active.erase(it);
            completion_(std::move(result));
        }
        // Returns early on socket activity, curl's own timers, or wake().
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Transfers still in flight are only detached here; `active` frees them when run() returns,
    // and no completion is called.
    for (auto& entry : active) {
        curl_multi_remove_handle(multi, entry.first);
    }
}

}  // namespace engine
