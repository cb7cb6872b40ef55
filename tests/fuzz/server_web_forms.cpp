// Form bodies and credentials a peer sends the web service: the payment completion's form and a
// voice upload's basic credentials. Any bytes are read without a crash; what is read is what an
// encoder of the same fields would have sent, and credentials name a real user id.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "server/web/Base64Text.h"
#include "server/web/PaymentCompletion.h"
#include "server/web/UrlEncoded.h"
#include "server/web/VoiceUpload.h"

namespace {

std::string encoded(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);

    // A form read, written again and read once more gives the same fields.
    server::web::TextPairs fields = server::web::parseUrlEncoded(body);
    std::string again;
    for (const auto& [name, value] : fields) {
        again += (again.empty() ? "" : "&") + encoded(name) + "=" + encoded(value);
    }
    if (server::web::parseUrlEncoded(again) != fields) std::abort();
    server::web::CompletionForm form = server::web::parseCompletionForm(body);
    const std::string* id = server::web::findField(fields, "prepay_id");
    if (form.prepayId != (id ? *id : std::string())) std::abort();

    // The bytes as the value of an Authorization header, and as the Base64 inside one.
    for (const std::string& header : {body, "Basic " + body, "Basic " + server::web::base64Encode(body)}) {
        std::optional<server::web::BasicCredentials> credentials = server::web::parseBasicCredentials(header);
        if (credentials && credentials->userId == 0) std::abort();
    }
    std::optional<std::string> decoded = server::web::base64Decode(body);
    if (decoded && server::web::base64Encode(*decoded) != body) std::abort();
    if (server::web::base64Decode(server::web::base64Encode(body)) != body) std::abort();
    return 0;
}
