#pragma once
// A cpp-httplib server on a free loopback port for the HTTP client tests. It records what arrives and
// offers a gate that holds slow handlers until the test opens it (bounded, so nothing hangs).
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httptest {

struct ReceivedRequest {
    std::string method;
    std::string path;
    httplib::Headers headers;
    std::string body;
};

class LoopbackServer {
public:
    LoopbackServer() {
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!server_.is_running() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~LoopbackServer() {
        openGate();
        server_.stop();
        thread_.join();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    httplib::Server& server() { return server_; }
    int port() const { return port_; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    void record(const httplib::Request& request) {
        std::lock_guard<std::mutex> lock(mutex_);
        received_.push_back({request.method, request.path, request.headers, request.body});
        changed_.notify_all();
    }
    std::vector<ReceivedRequest> received() {
        std::lock_guard<std::mutex> lock(mutex_);
        return received_;
    }
    // Waits (bounded) until at least `count` requests have arrived.
    bool waitForRequests(size_t count) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(5),
                                 [&] { return received_.size() >= count; });
    }

    // Held handlers return when the gate opens or after ten seconds at the latest.
    void waitAtGate() {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(10), [this] { return gateOpen_; });
    }
    void openGate() {
        std::lock_guard<std::mutex> lock(mutex_);
        gateOpen_ = true;
        changed_.notify_all();
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<ReceivedRequest> received_;
    bool gateOpen_ = false;
};

}  // namespace httptest
