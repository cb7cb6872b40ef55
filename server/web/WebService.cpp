#include "server/web/WebService.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <functional>

#include "engine/core/Log.h"
#include "server/web/HeadPictures.h"
#include "server/web/JsonAnswer.h"
#include "server/web/PurchaseMethods.h"
#include "server/web/ServiceContext.h"
#include "server/web/SharePages.h"
#include "server/web/SoapEndpoint.h"
#include "server/web/VoiceClips.h"
#include "server/web/Wsdl.h"

namespace server::web {

namespace {

// Configured paths go into route patterns, which are regular expressions.
std::string literalPattern(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) {
            out += '\\';
        }
        out += c;
    }
    return out;
}

std::string withTrailingSlash(std::string path) {
    if (path.empty() || path.back() != '/') {
        path += '/';
    }
    return path;
}

void send(httplib::Response& response, const HttpAnswer& answer) {
    response.status = answer.status;
    response.set_content(answer.body, answer.contentType.c_str());
}

bool asksForWsdl(const httplib::Request& request) { return request.has_param("wsdl") || request.has_param("WSDL"); }

// One field of a form body ("a=1&b=2"); the ids it carries need no decoding.
std::string formValue(const std::string& body, const std::string& name) {
    const std::string field = name + "=";
    for (size_t start = 0; start < body.size();) {
        size_t end = std::min(body.find('&', start), body.size());
        if (body.compare(start, field.size(), field) == 0) {
            return body.substr(start + field.size(), end - start - field.size());
        }
        start = end + 1;
    }
    return {};
}

using BodyHandler = std::function<void(const httplib::Request&, httplib::Response&, const std::string& body)>;

// The HTTP server limits bodies announced with a length but not chunked ones, so every body is
// read here, counted as it arrives and refused with 413 as soon as it passes the limit.
void postWithLimit(httplib::Server& http, const std::string& pattern, size_t limit, BodyHandler handler) {
    http.Post(pattern, [limit, handler = std::move(handler)](const httplib::Request& request,
                                                             httplib::Response& response,
                                                             const httplib::ContentReader& reader) {
        std::string body;
        bool tooLarge = false;
        bool complete = reader([&](const char* data, size_t length) {
            if (length > limit - body.size()) {
                tooLarge = true;
                return false;
            }
            body.append(data, length);
            return true;
        });
        if (tooLarge || response.status == 413) {
            response.status = 413;
            response.set_header("Connection", "close");
            response.set_content("the request body is larger than " + std::to_string(limit) + " bytes\n",
                                 "text/plain");
            return;
        }
        if (!complete) {
            response.status = 400;
            response.set_header("Connection", "close");
            return;
        }
        handler(request, response, body);
    });
}

}  // namespace

WebService::WebService(store::Store& store, WebSettings settings) : store_(store), settings_(std::move(settings)) {}

WebService::~WebService() { stop(); }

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
    http_ = std::make_unique<httplib::Server>();
    http_->set_payload_max_length(settings_.maxBodyBytes);
    int bound = port == 0 ? http_->bind_to_any_port(host) : (http_->bind_to_port(host, port) ? port : -1);
    if (bound <= 0) {
        http_.reset();
        return "cannot listen on " + host + ":" + std::to_string(port);
    }
    port_ = static_cast<uint16_t>(bound);
    std::string hostPart = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    std::string ownUrl = "http://" + hostPart + ":" + std::to_string(port_);
    context_ = std::make_unique<ServiceContext>(store_, settings_, ownUrl);
    context_->baseUrl = baseUrl();
    heads_ = std::make_unique<HeadPictures>(store_, settings_.dataDir / "heads", settings_.maxHeadPictureSize);
    voices_ = std::make_unique<VoiceClips>(settings_.dataDir / "voice");
    addRoutes();
    thread_ = std::thread([this] { http_->listen_after_bind(); });
    // stop() only reaches a server that has started listening; wait for that (briefly).
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!http_->is_running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ENGINE_LOG_INFO("web: serving on %s", ownUrl.c_str());
    return std::nullopt;
}

void WebService::stop() {
    if (!thread_.joinable()) {
        return;
    }
    http_->stop();
    thread_.join();
    http_.reset();
}

std::optional<int64_t> WebService::completePayment(const std::string& prepayId) {
    if (!context_) {
        return std::nullopt;
    }
    return completePurchase(*context_, prepayId);
}

void WebService::addRoutes() {
    httplib::Server& http = *http_;
    // Only POST takes a body here; other requests that announce one without a length (which
    // the HTTP server would read without limit) are turned away unread.
    http.set_pre_routing_handler([](const httplib::Request& request, httplib::Response& response) {
        if (request.method != "POST" && request.has_header("Transfer-Encoding")) {
            response.status = 400;
            response.set_header("Connection", "close");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    http.set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
        send(response, HttpAnswer{500, kXmlContentType, soapFault("soap:Server", "the request could not be served")});
    });

    struct SoapAddress {
        std::string path;
        Endpoint endpoint;
        const char* serviceName;
    };
    for (const SoapAddress& address : {SoapAddress{settings_.servicePath, Endpoint::Service, "TavuanService"},
                                       SoapAddress{settings_.paymentPath, Endpoint::Payment, "TavuanPayment"}}) {
        const Endpoint endpoint = address.endpoint;
        postWithLimit(http, literalPattern(address.path), settings_.maxBodyBytes,
                      [this, endpoint](const httplib::Request&, httplib::Response& response, const std::string& body) {
                          send(response, answerSoapCall(*context_, endpoint, body));
                      });
        const std::string wsdl = wsdlDocument(methodsOf(endpoint), settings_.soapNamespace,
                                              context_->baseUrl + address.path, address.serviceName);
        http.Get(literalPattern(address.path), [wsdl](const httplib::Request& request, httplib::Response& response) {
            if (asksForWsdl(request)) {
                response.set_content(wsdl, kXmlContentType);
            } else {
                response.status = 404;
                response.set_content("SOAP 1.1 service; the description is at ?wsdl\n", "text/plain");
            }
        });
    }

    if (settings_.paymentCompletionHook) {
        postWithLimit(http, literalPattern(withTrailingSlash(settings_.paymentPath) + "complete"), settings_.maxBodyBytes,
                      [this](const httplib::Request& request, httplib::Response& response, const std::string& body) {
                          std::string prepayId = request.has_param("prepay_id") ? request.get_param_value("prepay_id")
                                                                                 : formValue(body, "prepay_id");
                          std::optional<int64_t> cards = completePurchase(*context_, prepayId);
                          response.status = cards ? 200 : 404;
                          response.set_content(
                              cards ? JsonAnswer().beginObject().field("Retcode", 1).field("cardnum", *cards).endObject().text()
                                    : failureAnswer("no such open order"),
                              "application/json");
                      });
    }

    http.Get(literalPattern(withTrailingSlash(settings_.headPath)) + "(.+)",
             [this](const httplib::Request& request, httplib::Response& response) {
                 std::optional<std::string> bytes = heads_->picture(request.matches[1].str());
                 if (!bytes) {
                     response.status = 404;
                     return;
                 }
                 response.set_content(*bytes, "image/jpeg");
             });

    const std::string voicePath = withTrailingSlash(settings_.voicePath);
    postWithLimit(http, literalPattern(voicePath), settings_.maxBodyBytes,
                  [this, voicePath](const httplib::Request&, httplib::Response& response, const std::string& body) {
        std::optional<std::string> name = voices_->keep(body);
        if (!name) {
            response.status = body.empty() ? 400 : 500;
            response.set_content(failureAnswer(body.empty() ? "the clip is empty" : "the clip was not kept"),
                                 "application/json");
            return;
        }
        response.set_content(JsonAnswer()
                                 .beginObject()
                                 .field("Retcode", 1)
                                 .field("Messagee", "")
                                 .field("Url", context_->baseUrl + voicePath + *name)
                                 .endObject()
                                 .text(),
                             "application/json");
    });
    http.Get(literalPattern(voicePath) + "([^/]+)", [this](const httplib::Request& request, httplib::Response& response) {
        std::optional<std::string> bytes = voices_->load(request.matches[1].str());
        if (!bytes) {
            response.status = 404;
            return;
        }
        response.set_content(*bytes, "application/octet-stream");
    });

    http.Get(R"(/(AKFW|share/room|share/invite))", [this](const httplib::Request& request, httplib::Response& response) {
        auto query = [&request](const char* name) {
            return request.has_param(name) ? request.get_param_value(name) : std::string();
        };
        if (std::optional<PageAnswer> page = sharePage(*context_, request.path, query)) {
            response.status = page->status;
            response.set_content(page->html, "text/html; charset=utf-8");
        } else {
            response.status = 404;
        }
    });

    // Anything else posted is read under the same limit before it is turned away.
    postWithLimit(http, ".*", settings_.maxBodyBytes,
                  [](const httplib::Request&, httplib::Response& response, const std::string&) { response.status = 404; });
}

}  // namespace server::web
