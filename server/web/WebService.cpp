/*
 * Runs the web service's HTTP port: start() builds the state the handlers share, handle() routes
 * each request by path and method, and stop() ends serving. A request is tried against the SOAP
 * addresses first, then the payment hook, head pictures, voice clips, the share icon and the share
 * pages, and falls through to a 404. The WSDL texts and the icon are made once before serving
 * begins, so handlers only read them.
 */
#include "server/web/WebService.h"

#include "engine/core/Log.h"
#include "engine/media/ImageCodec.h"
#include "server/web/HeadPictures.h"
#include "server/web/HtmlPage.h"
#include "server/web/PaymentCompletion.h"
#include "server/web/PurchaseMethods.h"
#include "server/web/SandboxPage.h"
#include "server/web/ServiceContext.h"
#include "server/web/ShareIcon.h"
#include "server/web/SharePages.h"
#include "server/web/SoapEndpoint.h"
#include "server/web/VoiceClips.h"
#include "server/web/VoiceUpload.h"
#include "server/web/Wsdl.h"

namespace server::web {

namespace {

// Lets settings be written with or without the final slash: "/pay" and "/pay/" both become
// "/pay/", and an empty path becomes "/".
std::string withTrailingSlash(std::string path) {
    if (path.empty() || path.back() != '/') {
        path += '/';
    }
    return path;
}

// A text shorter than the prefix simply compares unequal, so no length check is needed before the
// call.
bool startsWith(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

bool isRead(const HttpRequest& request) { return request.method == "GET" || request.method == "HEAD"; }

HttpResponse notFound() { return HttpResponse::text(404, ""); }

HttpResponse bytesOrNotFound(const std::optional<std::string>& bytes, const char* contentType) {
    return bytes ? HttpResponse::text(200, *bytes, contentType) : notFound();
}

HttpServerSettings httpSettings(const WebSettings& settings) {
    HttpServerSettings http;
    http.connections = settings.connections;
    http.deadlines.idleTimeout = settings.idleTimeout;
    http.deadlines.requestDeadline = settings.requestDeadline;
    http.parser.maxBodyBytes = settings.maxBodyBytes;
    http.workerThreads = settings.workerThreads;
    return http;
}

}  // namespace

WebService::WebService(store::Store& store, WebSettings settings) : store_(store), settings_(std::move(settings)) {}

// Members are destroyed in reverse order, so the context, heads and voices would go before the
// HTTP server. Stopping here first keeps worker threads from using them while they are torn down.
WebService::~WebService() { stop(); }

// Trailing slashes are trimmed because callers append paths that begin with one. Without a
// configured address the result is empty until start() has created the context.
std::string WebService::baseUrl() const {
    if (!settings_.publicBaseUrl.empty()) {
        std::string url = settings_.publicBaseUrl;
        while (!url.empty() && url.back() == '/') {
            url.pop_back();
        }
        return url;
    }
    return context_ ? context_->baseUrl : std::string();
}

std::optional<std::string> WebService::start(const std::string& host, uint16_t port) {
    if (running()) {
        return "the web service is already running";
    }
    std::optional<OrderSecrets> secrets =
        settings_.orderSecretKey.empty() ? OrderSecrets() : OrderSecrets::fromHexKey(settings_.orderSecretKey);
    // An absent key is not an error, since it selects default-made secrets; only a key that is
    // given but cannot be read stops the start, before any port is bound.
    if (!secrets) {
        return std::string("the order secret key is not 64 hexadecimal characters");
    }
    http_ = std::make_unique<HttpServer>(
        httpSettings(settings_), [this](const HttpRequest& request, const std::string& peer) { return handle(request, peer); });
    // Binding comes before the context is made because the real port is known only afterwards:
    // asking for port 0 lets the system choose one. On failure the server is dropped, so running()
    // stays false and start() can be tried again.
    if (std::optional<std::string> error = http_->bind(host, port)) {
        http_.reset();
        return error;
    }
    port_ = http_->port();
    // An IPv6 address holds colons and needs brackets in a URL, or its end would read as the port:
    // "::1" becomes "[::1]".
    std::string hostPart = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    std::string ownUrl = "http://" + hostPart + ":" + std::to_string(port_);
    context_ = std::make_unique<ServiceContext>(store_, settings_, ownUrl, *secrets);
    // A configured public address replaces the socket's own here; without one, baseUrl() hands
    // back the context's value. This must precede the WSDL texts below, which embed the address.
    context_->baseUrl = baseUrl();
    heads_ = std::make_unique<HeadPictures>(store_, settings_.dataDir / "heads", settings_.headPictureSizes);
    voices_ = std::make_unique<VoiceClips>(settings_.dataDir / "voice", settings_.voiceQuotaBytes);
    serviceWsdl_ = wsdlDocument(methodsOf(Endpoint::Service), settings_.soapNamespace,
                                context_->baseUrl + settings_.servicePath, "TavuanService");
    paymentWsdl_ = wsdlDocument(methodsOf(Endpoint::Payment), settings_.soapNamespace,
                                context_->baseUrl + settings_.paymentPath, "TavuanPayment");
    shareIcon_ = engine::encodePng(shareIconPicture());
    // Must stay last among the set-up steps: from here on worker threads call handle(), which
    // dereferences the context, heads and voices without checking them.
    http_->serve();
    ENGINE_LOG_INFO("web: serving on %s", ownUrl.c_str());
    return std::nullopt;
}

// The server object and the context are left in place, so the port, the base URL and the payment
// calls still answer after a stop.
void WebService::stop() {
    if (http_) {
        http_->stop();
    }
}

std::optional<int64_t> WebService::completePayment(const std::string& prepayId) {
    if (!context_) {
        return std::nullopt;
    }
    return completePurchase(*context_, prepayId);
}

std::optional<std::string> WebService::orderSecret(const std::string& prepayId) {
    if (!context_) {
        return std::nullopt;
    }
    return orderSecretFor(*context_, prepayId);
}

// POST is a call; GET and HEAD can fetch only the description, asked for with either spelling of
// the query name. A plain read gets a 404 with a hint, other methods an empty 404.
HttpResponse WebService::soapAddress(const HttpRequest& request, const std::string& peer, bool payment) {
    if (request.method == "POST") {
        return answerSoapCall(*context_, payment ? Endpoint::Payment : Endpoint::Service, request.body, peer);
    }
    if (!isRead(request)) {
        return notFound();
    }
    if (request.hasQuery("wsdl") || request.hasQuery("WSDL")) {
        return HttpResponse::text(200, payment ? paymentWsdl_ : serviceWsdl_, kXmlContentType);
    }
    return HttpResponse::text(404, "SOAP 1.1 service; the description is at ?wsdl\n");
}

// Runs on the HTTP server's worker threads; start() has set everything up before serving.
HttpResponse WebService::handle(const HttpRequest& request, const std::string& peer) {
    const std::string& path = request.path;
    if (path == settings_.servicePath || path == settings_.paymentPath) {
        // If both paths are configured alike, the address counts as the payment one.
        return soapAddress(request, peer, path == settings_.paymentPath);
    }
    // With the hook off these addresses are not recognised here, and a POST to them ends in the
    // 404 below.
    if (settings_.paymentCompletionHook && request.method == "POST") {
        const std::string payment = withTrailingSlash(settings_.paymentPath);
        if (path == payment + "complete") return answerPaymentCompletion(*context_, request, peer);
        if (path == payment + "cancel") return answerPaymentCancel(*context_, request, peer);
        if (path == payment + "sandbox") return answerSandboxPage(*context_, request, peer, payment);
    }
    const std::string headPath = withTrailingSlash(settings_.headPath);
    // The size test leaves out the bare folder path, so the picture lookup never gets an empty
    // name. For "/head/abc" it gets "abc".
    if (isRead(request) && startsWith(path, headPath) && path.size() > headPath.size()) {
        return bytesOrNotFound(heads_->picture(std::string_view(path).substr(headPath.size())), "image/jpeg");
    }
    const std::string voicePath = withTrailingSlash(settings_.voicePath);
    // An upload must match the folder path exactly, with its slash; a read must go beyond it to
    // name a clip.
    if (request.method == "POST" && path == voicePath) {
        return answerVoiceUpload(*context_, *voices_, request, peer, context_->baseUrl + voicePath);
    }
    if (isRead(request) && startsWith(path, voicePath) && path.size() > voicePath.size()) {
        return bytesOrNotFound(voices_->load(std::string_view(path).substr(voicePath.size())), "application/octet-stream");
    }
    if (isRead(request) && path == kShareIconPath) {
        return bytesOrNotFound(shareIcon_, "image/png");
    }
    if (isRead(request)) {
        // A missing parameter and an empty one look the same to the share pages. The lambda refers
        // to the request, so it must not outlive this call.
        auto query = [&request](const char* name) {
            const std::string* value = findField(request.query, name);
            return value != nullptr ? *value : std::string();
        };
        if (std::optional<PageAnswer> page = sharePage(*context_, path, query)) {
            return HttpResponse::text(page->status, std::move(page->html), kHtmlContentType);
        }
    }
    return notFound();
}

}  // namespace server::web
