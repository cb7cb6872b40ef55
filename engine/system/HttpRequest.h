#pragma once
// One HTTP request as the client code builds it. Reference counted: the caller may release it right
// after handing it to the HttpClient, which keeps it until the completion has run.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class HttpClient;
class HttpResponse;

using HttpResponseCallback = std::function<void(HttpClient*, HttpResponse*)>;

class HttpRequest : public Ref {
public:
    enum class Type { GET, POST };

    // Zero means the client's default time-out.
    using Timeout = std::chrono::milliseconds;

    HttpRequest() = default;

    void setRequestType(Type type) { type_ = type; }
    Type getRequestType() const { return type_; }

    void setUrl(const std::string& url) { url_ = url; }
    const std::string& getUrl() const { return url_; }

    // Whole header lines ("Name: value").
    void setHeaders(const std::vector<std::string>& headers) { headers_ = headers; }
    const std::vector<std::string>& getHeaders() const { return headers_; }

    void setRequestData(const char* data, size_t size) { body_.assign(data, data + size); }
    const std::vector<char>& getRequestData() const { return body_; }

    void setTag(const std::string& tag) { tag_ = tag; }
    const std::string& getTag() const { return tag_; }

    void setResponseCallback(HttpResponseCallback callback) { callback_ = std::move(callback); }
    const HttpResponseCallback& getResponseCallback() const { return callback_; }

    void setConnectTimeout(Timeout timeout) { connectTimeout_ = timeout; }
    Timeout getConnectTimeout() const { return connectTimeout_; }
    // Limit for the whole transfer, from connecting to the last byte of the answer.
    void setTransferTimeout(Timeout timeout) { transferTimeout_ = timeout; }
    Timeout getTransferTimeout() const { return transferTimeout_; }

private:
    Type type_ = Type::GET;
    std::string url_;
    std::vector<std::string> headers_;
    std::vector<char> body_;
    std::string tag_;
    HttpResponseCallback callback_;
    Timeout connectTimeout_{0};
    Timeout transferTimeout_{0};
};

}  // namespace engine
