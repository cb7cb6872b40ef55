#pragma once
// The outcome of one HttpRequest, handed to its callback on the main thread.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/system/HttpRequest.h"

namespace engine {

class HttpResponse : public Ref {
public:
    explicit HttpResponse(HttpRequest* request) : request_(request) {}

    HttpRequest* getHttpRequest() const { return request_.get(); }

    // True only when the transfer completed and the server answered with a 2xx status.
    bool isSucceed() const { return succeeded_; }
    // The HTTP status, 0 when no answer arrived.
    long getResponseCode() const { return responseCode_; }
    const std::vector<char>* getResponseData() const { return &body_; }
    // Why it failed; empty on success.
    const std::string& getErrorBuffer() const { return error_; }

    void setSucceed(bool succeeded) { succeeded_ = succeeded; }
    void setResponseCode(long code) { responseCode_ = code; }
    void setResponseData(std::vector<char> body) { body_ = std::move(body); }
    void setErrorBuffer(std::string error) { error_ = std::move(error); }

private:
    RefPtr<HttpRequest> request_;
    bool succeeded_ = false;
    long responseCode_ = 0;
    std::vector<char> body_;
    std::string error_;
};

}  // namespace engine
