#pragma once
// Shared pieces of the web-service tests: a fresh engine state per test, a loopback HTTP peer that
// records what arrives, SOAP answers, and a compact text form of result dictionaries. Header-only,
// so that the integration tests use the same pieces.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/XmlText.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/system/FileUtils.h"
#include "engine/system/ProtectedStore.h"
#include "engine/system/UserDefault.h"
#include "services/MallSoapHelper.h"
#include "services/ResultDictionary.h"
#include "services/WebServiceScreens.h"
#include "tests/support/TestSupport.h"

namespace servicetest {

// `null`, or `{key:value,...}` in key order: texts in double quotes, integers and booleans bare,
// nested dictionaries in braces.
inline std::string describe(const ResultDictionary* dictionary);
inline std::string describe(const ResultDictionaryPtr& dictionary) { return describe(dictionary.get()); }

// A SOAP 1.1 response whose result element holds `resultText` (escaped).
inline std::string soapResponse(const std::string& method, const std::string& resultText);

// Runs the main-thread queue until `done` holds; false after `limit`.
inline bool drainUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10));

// Engine state of a fresh process in a temporary folder: files, settings, protected store,
// notifications and the main-thread queue.
class ServiceFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    testsupport::TempDir data_;
};

struct ReceivedRequest {
    std::string method;
    std::string path;
    httplib::Headers headers;
    std::string body;
    std::string header(const std::string& name) const;
};

// An HTTP server on a free loopback port. Every request is recorded, then answered by `handler`.
class LoopbackPeer {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    explicit LoopbackPeer(Handler handler);
    ~LoopbackPeer();
    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;

    std::string url(const std::string& path) const;
    std::vector<ReceivedRequest> received();
    // Handlers that call holdUntilReleased wait here until release() (ten seconds at most).
    void holdUntilReleased();
    void release();

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<ReceivedRequest> received_;
    bool released_ = false;
};

// --- implementation ------------------------------------------------------------------------
inline std::string describe(const ResultDictionary* dictionary) {
    if (dictionary == nullptr) return "null";
    std::string out = "{";
    for (const auto& [key, value] : dictionary->entries()) {
        if (out.size() > 1) out += ",";
        out += key + ":";
        if (const auto* text = std::get_if<std::string>(&value)) {
            out += "\"" + *text + "\"";
        } else if (const auto* number = std::get_if<int32_t>(&value)) {
            out += std::to_string(*number);
        } else if (const auto* flag = std::get_if<bool>(&value)) {
            out += *flag ? "true" : "false";
        } else {
            out += describe(std::get<ResultDictionaryPtr>(value).get());
        }
    }
    return out + "}";
}

inline std::string soapResponse(const std::string& method, const std::string& resultText) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
           "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
           "<" + method + "Response xmlns=\"http://tavuan.local/\"><" + method + "Result>" +
           xmlEscaped(resultText) + "</" + method + "Result></" + method +
           "Response></soap:Body></soap:Envelope>";
}

inline bool drainUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        engine::MainThreadQueue::instance().drain();
        if (done()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

inline void ServiceFixture::SetUp() {
    engine::Director::getInstance()->reset();
    engine::FileUtils::getInstance()->reset();
    engine::FileUtils::getInstance()->setWritablePath(data_.str());
    engine::UserDefault::getInstance()->setDirectory(data_.str());
    engine::ProtectedStore::getInstance()->setDirectory(data_.str());
    engine::MainThreadQueue::instance().discardPending();
}

inline void ServiceFixture::TearDown() {
    engine::MainThreadQueue::instance().discardPending();
    engine::NotificationCenter::getInstance()->reset();
    WebServiceScreens::instance().setPurchaseScreen(nullptr);
    WebServiceScreens::instance().setEntryScreen(nullptr);
    WebServiceScreens::instance().setHost(nullptr);
    engine::UserDefault::getInstance()->setDirectory("");
    engine::ProtectedStore::getInstance()->setDirectory("");
    engine::FileUtils::getInstance()->reset();
    engine::Director::getInstance()->reset();
}

inline std::string ReceivedRequest::header(const std::string& name) const {
    auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
}

inline LoopbackPeer::LoopbackPeer(Handler handler) {
    auto record = [this, handler](const httplib::Request& request, httplib::Response& response) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            received_.push_back({request.method, request.path, request.headers, request.body});
        }
        handler(request, response);
    };
    // One request per connection: stopping the server never waits for an idle keep-alive.
    server_.set_keep_alive_max_count(1);
    server_.Get(".*", record);
    server_.Post(".*", record);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server_.is_running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

inline LoopbackPeer::~LoopbackPeer() {
    release();
    server_.stop();
    thread_.join();
}

inline std::string LoopbackPeer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

inline std::vector<ReceivedRequest> LoopbackPeer::received() {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
}

inline void LoopbackPeer::holdUntilReleased() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait_for(lock, std::chrono::seconds(10), [this] { return released_; });
}

inline void LoopbackPeer::release() {
    std::lock_guard<std::mutex> lock(mutex_);
    released_ = true;
    changed_.notify_all();
}

}  // namespace servicetest
