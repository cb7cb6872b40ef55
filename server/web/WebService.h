#pragma once
// The local stack's web peer: the SOAP service and its payment address, head pictures and voice
// clips, over one HTTP port. Connections are carried by one I/O thread however slow they are;
// complete requests are handled on a few worker threads and share the store with the login and
// game servers (the store locks itself).
//
//   server::web::WebService web(store, settings);
//   if (auto error = web.start("127.0.0.1", 7610)) { ... }   // 0 takes a free port
//   ... web.port() ...
//   web.stop();                                             // also done by the destructor
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "server/store/Store.h"
#include "server/web/HttpServer.h"
#include "server/web/WebSettings.h"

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

    // Binds the port and serves on threads of its own; the reason when it cannot.
    std::optional<std::string> start(const std::string& host, uint16_t port);
    // Stops accepting, answers the requests being handled and joins the threads; safe to repeat.
    void stop();
    bool running() const { return http_ && http_->running(); }

    uint16_t port() const { return port_; }
    // http://host:port, or the configured public address.
    std::string baseUrl() const;
    // Connections open on the HTTP port now; from any thread.
    size_t openConnections() const { return http_ ? http_->openConnections() : 0; }

    // What the payment provider's notice would do: marks the order paid and credits its cards
    // once. The cards credited; none for an unknown or already completed order.
    std::optional<int64_t> completePayment(const std::string& prepayId);
    // The secret that completes a pending order through the completion address; for the payer's
    // sandbox page only. None for an unknown or completed order, or before start().
    std::optional<std::string> orderSecret(const std::string& prepayId);

private:
    HttpResponse handle(const HttpRequest& request, const std::string& peer);
    HttpResponse soapAddress(const HttpRequest& request, const std::string& peer, bool payment);

    store::Store& store_;
    WebSettings settings_;
    std::unique_ptr<HttpServer> http_;
    std::unique_ptr<ServiceContext> context_;
    std::unique_ptr<HeadPictures> heads_;
    std::unique_ptr<VoiceClips> voices_;
    std::string serviceWsdl_;
    std::string paymentWsdl_;
    std::optional<std::string> shareIcon_;  // the PNG bytes, made once at the start
    uint16_t port_ = 0;
};

}  // namespace server::web
