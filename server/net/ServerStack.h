#pragma once
// One local server stack in one process: the store, the login server and the game servers on a
// single Asio event loop. Everything the servers do runs on that loop's thread; other threads
// talk to it through post() and call().
#include <asio/io_context.hpp>

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "server/net/GameServer.h"
#include "server/net/KeepAlive.h"
#include "server/net/Listener.h"
#include "server/net/LoginServer.h"
#include "server/net/ServerDirectory.h"
#include "server/net/StackOptions.h"
#include "server/net/SteadyClock.h"
#include "server/store/Store.h"
#include "server/web/WebService.h"

namespace server::net {

class ServerStack {
public:
    explicit ServerStack(StackOptions options);
    ~ServerStack();
    ServerStack(const ServerStack&) = delete;
    ServerStack& operator=(const ServerStack&) = delete;

    // Opens the store (closing rooms a stopped server left open) and binds every port. The reason
    // when something fails; nothing is left listening then.
    std::optional<std::string> open();

    // Runs the loop on the calling thread until stop(), or on a thread of its own.
    void run();
    void runInBackground();
    // Closes every table with a message, then every connection, and ends the loop; from any thread.
    void stop();
    // Waits for the background thread after stop().
    void join();
    // Closes every game-server connection (the tables stay); from any thread.
    void dropGameConnections();

    uint16_t loginPort() const { return loginPort_; }
    std::vector<uint16_t> gamePorts() const { return gamePorts_; }
    uint16_t webPort() const { return web_ ? web_->port() : 0; }
    // {"login_port":N,"game_ports":[...],"web_port":N} on one line.
    std::string portsJson() const;

    asio::io_context& io() { return io_; }
    store::Store& store() { return store_; }
    const KeepAliveStats& keepAliveStats() const { return stats_; }
    const StackOptions& options() const { return options_; }

    void post(std::function<void()> task);
    // Runs the task on the loop and waits for its result (not from the loop's own thread).
    template <typename Result>
    Result call(std::function<Result()> task) {
        auto promise = std::make_shared<std::promise<Result>>();
        std::future<Result> result = promise->get_future();
        post([promise, task = std::move(task)] { promise->set_value(task()); });
        return result.get();
    }

    // On the loop's thread only.
    GameServer& gameServer(size_t index) { return *games_.at(index); }
    size_t gameServerCount() const { return games_.size(); }
    size_t openConnections() const;

private:
    void shutDown();

    StackOptions options_;
    asio::io_context io_;
    store::Store store_;
    SteadyClock clock_;
    KeepAliveStats stats_;
    ServerDirectory directory_;
    std::unique_ptr<LoginServer> login_;
    std::vector<std::unique_ptr<GameServer>> games_;
    std::unique_ptr<Listener> loginListener_;
    std::vector<std::unique_ptr<Listener>> gameListeners_;
    std::unique_ptr<web::WebService> web_;
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work_;
    std::thread thread_;
    uint16_t loginPort_ = 0;
    std::vector<uint16_t> gamePorts_;
    bool stopping_ = false;
};

}  // namespace server::net
