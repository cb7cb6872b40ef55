#pragma once
// Shared pieces of the web-service tests: a fresh engine state per test, a loopback HTTP peer that
// records what arrives, SOAP answers, and a compact text form of result dictionaries.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "services/ResultDictionary.h"
#include "tests/support/TestSupport.h"

namespace servicetest {

// `null`, or `{key:value,...}` in key order: texts in double quotes, integers and booleans bare,
// nested dictionaries in braces.
std::string describe(const ResultDictionary* dictionary);
inline std::string describe(const ResultDictionaryPtr& dictionary) { return describe(dictionary.get()); }

// A SOAP 1.1 response whose result element holds `resultText` (escaped).
std::string soapResponse(const std::string& method, const std::string& resultText);

// Runs the main-thread queue until `done` holds; false after `limit`.
bool drainUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10));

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

}  // namespace servicetest
