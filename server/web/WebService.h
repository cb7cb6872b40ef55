#pragma once
// The local stack's web peer: the SOAP service and its payment address, head pictures and voice
// clips, over one HTTP port. Requests are served on the HTTP server's own threads and share the
// store with the login and game servers (the store locks itself).
//
//   server::web::WebService web(store, settings);
//   if (auto error = web.start("127.0.0.1", 7610)) { ... }   // 0 takes a free port
//   ... web.port() ...
//   web.stop();                                             // also done by the destructor
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "server/store/Store.h"
#include "server/web/WebSettings.h"

namespace httplib {
class Server;
}

namespace server::web {

struct ServiceContext;
class HeadPictures;
class VoiceClips;

class WebService {
public:
    WebService(store::Store& store, WebSettings settings);
    ~WebService();
    WebService(const WebService&) = delete;
    WebService& operator=(const WebService&) = delete;

    // Binds the port and serves on a thread of its own; the reason when it cannot.
    std::optional<std::string> start(const std::string& host, uint16_t port);
    // Stops accepting, finishes the requests in progress and joins the thread; safe to repeat.
    void stop();
    bool running() const { return thread_.joinable(); }

    uint16_t port() const { return port_; }
    // http://host:port, or the configured public address.
    std::string baseUrl() const;

    // What the payment provider's notice would do: marks the order paid and credits its cards
    // once. The cards credited; none for an unknown or already completed order.
    std::optional<int64_t> completePayment(const std::string& prepayId);

private:
    void addRoutes();

    store::Store& store_;
    WebSettings settings_;
    std::unique_ptr<httplib::Server> http_;
    std::unique_ptr<ServiceContext> context_;
    std::unique_ptr<HeadPictures> heads_;
    std::unique_ptr<VoiceClips> voices_;
    std::thread thread_;
    uint16_t port_ = 0;
};

}  // namespace server::web
