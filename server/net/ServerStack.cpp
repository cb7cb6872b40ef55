/*
 * Brings up, runs and takes down a whole server process. open() builds in order of dependence:
 * data folder, store, login server, game servers with a listener each, then the web service; a
 * failure comes back as text once the listeners opened so far are stopped. run() or
 * runInBackground() then drives io_. stop() posts shutDown() onto that loop, which closes the
 * tables and connections and ends the loop after a short grace.
 */
#include "server/net/ServerStack.h"

#include <asio/post.hpp>
#include <asio/steady_timer.hpp>

#include "engine/core/Log.h"

namespace server::net {

namespace {

// How long closing messages get to leave before the loop ends.
constexpr std::chrono::milliseconds kFlushGrace{200};

store::StoreOptions storeOptions(const StackOptions& options) {
    store::StoreOptions out;
    out.seed = options.seed;
    out.initialRoomCards = options.initialRoomCards;
    return out;
}

}  // namespace

// options_ must be declared before store_: the store is built from the member, as the parameter
// has been moved from by then.
ServerStack::ServerStack(StackOptions options) : options_(std::move(options)), store_(storeOptions(options_)) {}

ServerStack::~ServerStack() {
    stop();
    join();
}

std::optional<std::string> ServerStack::open() {
    std::error_code code;
    std::filesystem::create_directories(options_.dataDir, code);
    if (code) {
        return "cannot create " + options_.dataDir.string() + ": " + code.message();
    }
    if (!store_.open(store::Store::fileIn(options_.dataDir))) {
        return "cannot open the database in " + options_.dataDir.string();
    }
    // Both clean-ups come before a port is opened, because matches and rooms of an earlier run
    // have no table in this process.
    if (int closed = store_.records().closeInterruptedMatches(); closed > 0) {
        ENGINE_LOG_INFO("server stack: %d matches of an earlier run closed as interrupted", closed);
    }
    if (int closed = store_.rooms().closeOpenRooms(); closed > 0) {
        ENGINE_LOG_INFO("server stack: %d rooms of an earlier run closed", closed);
    }
    // Works on a copy, so that the seed and the loaded wall reach the game servers without
    // changing what options() returns.
    TableSettings table = options_.table;
    table.seed = options_.seed;
    if (!options_.wallFile.empty()) {
        std::string error;
        std::optional<game::ScriptedWall> wall = game::ScriptedWall::load(options_.wallFile, &error);
        if (!wall) {
            return "bad wall file " + options_.wallFile + ": " + error;
        }
        table.wall = std::make_shared<game::ScriptedWall>(std::move(*wall));
    }
    // The login server gets the directory while it is still empty. That does no harm, since
    // connections are handled only once io_ runs.
    login_ = std::make_unique<LoginServer>(store_, directory_, options_.features,
                                           options_.guestRegistrationsPerPeerPerMinute);
    loginListener_ = std::make_unique<Listener>(io_, *login_, options_.keepAlive, stats_, options_.tcp);
    if (!loginListener_->open(options_.host, options_.loginPort)) {
        return "cannot listen on " + options_.host + ":" + std::to_string(options_.loginPort);
    }
    loginPort_ = loginListener_->port();
    for (int i = 0; i < options_.gameServers; ++i) {
        GameServerIdentity identity;
        // Ids start at 1 because server id 0 means "nowhere" in the answer about a private room.
        identity.serverId = static_cast<uint16_t>(i + 1);
        identity.host = options_.host;
        identity.name = "游戏服务器" + std::to_string(i + 1);
        auto game = std::make_unique<GameServer>(io_, clock_, store_, directory_, table, identity);
        auto listener = std::make_unique<Listener>(io_, *game, options_.keepAlive, stats_, options_.tcp);
        // With a first port of 7700 the third server (i = 2) gets 7702; with 0 each one asks for a
        // free port.
        const uint16_t port = options_.firstGamePort == 0 ? 0 : static_cast<uint16_t>(options_.firstGamePort + i);
        if (!listener->open(options_.host, port)) {
            loginListener_->stop();
            for (auto& open : gameListeners_) {
                open->stop();
            }
            return "cannot listen on " + options_.host + ":" + std::to_string(port);
        }
        // The port is read back from the listener, since a request for port 0 reveals the real
        // number only after open().
        game->setPort(listener->port());
        gamePorts_.push_back(listener->port());
        // The directory keeps the object's address, which stays valid when the unique_ptr is moved
        // into games_ on the next line.
        directory_.add(*game);
        games_.push_back(std::move(game));
        gameListeners_.push_back(std::move(listener));
    }
    web::WebSettings webSettings = options_.web;
    webSettings.dataDir = options_.dataDir;
    web_ = std::make_unique<web::WebService>(store_, webSettings);
    if (std::optional<std::string> problem = web_->start(options_.host, options_.webPort)) {
        loginListener_->stop();
        for (auto& open : gameListeners_) {
            open->stop();
        }
        return "web service: " + *problem;
    }
    // Keeps io_.run() from returning while there is nothing to do; shutDown() lets go of it.
    work_.emplace(asio::make_work_guard(io_));
    ENGINE_LOG_INFO("server stack: %s", portsJson().c_str());
    return std::nullopt;
}

std::string ServerStack::portsJson() const {
    std::string json = "{\"login_port\":" + std::to_string(loginPort_) + ",\"game_ports\":[";
    for (size_t i = 0; i < gamePorts_.size(); ++i) {
        json += (i ? "," : "") + std::to_string(gamePorts_[i]);
    }
    return json + "],\"web_port\":" + std::to_string(webPort()) + "}";
}

void ServerStack::run() { io_.run(); }

void ServerStack::runInBackground() {
    thread_ = std::thread([this] { io_.run(); });
}

void ServerStack::post(std::function<void()> task) { asio::post(io_, std::move(task)); }

void ServerStack::stop() {
    post([this] { shutDown(); });
}

void ServerStack::dropGameConnections() {
    post([this] {
        for (auto& game : games_) game->dropConnections();
    });
}

void ServerStack::shutDown() {
    // Stop may be asked for more than once, for instance by a caller and then by the destructor;
    // later requests do nothing.
    if (stopping_) {
        return;
    }
    stopping_ = true;
    // The tables close first, so that their last messages are on the way before the listeners
    // stop.
    for (auto& game : games_) {
        game->shutDown();
    }
    if (loginListener_) {
        loginListener_->stop(true);
    }
    for (auto& listener : gameListeners_) {
        listener->stop(true);
    }
    if (web_) {
        web_->stop();
    }
    work_.reset();
    auto timer = std::make_shared<asio::steady_timer>(io_, kFlushGrace);
    // The handler holds the timer, which would otherwise be destroyed, and its wait cancelled, on
    // return from this method.
    timer->async_wait([this, timer](const asio::error_code&) { io_.stop(); });
}

void ServerStack::join() {
    // Not joinable when the loop ran on the caller's thread through run(), or was already joined.
    if (thread_.joinable()) {
        thread_.join();
    }
}

size_t ServerStack::openConnections() const {
    size_t count = loginListener_ ? loginListener_->openConnections() : 0;
    for (const auto& listener : gameListeners_) {
        count += listener->openConnections();
    }
    return count;
}

}  // namespace server::net
