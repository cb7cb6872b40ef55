// Requests on the web service's port come from any peer. The parser reads any bytes without a
// crash, reads them the same whether they come at once or in pieces, never stores more than its
// limits, and a request it accepts and one after it are read again from the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "server/web/HttpRequestParser.h"

namespace {

struct Outcome {
    size_t used = 0;
    bool done = false;
    bool failed = false;
    int status = 0;
    std::string method, path, body;
    server::web::TextPairs query, headers;

    // A failure may be found a few bytes sooner or later in pieces; its status is the same.
    bool operator==(const Outcome& o) const {
        if (done != o.done || failed != o.failed) return false;
        if (failed) return status == o.status;
        return used == o.used && method == o.method && path == o.path && body == o.body && query == o.query &&
               headers == o.headers;
    }
};

server::web::HttpParserLimits limits() {
    server::web::HttpParserLimits l;
    l.maxHeadBytes = 512;
    l.maxHeaderCount = 8;
    l.maxBodyBytes = 256;
    return l;
}

Outcome read(const uint8_t* data, size_t size, size_t step) {
    server::web::HttpRequestParser parser(limits());
    Outcome out;
    while (out.used < size && !parser.done() && !parser.failed()) {
        const size_t piece = std::min(step, size - out.used);
        const size_t taken = parser.feed(reinterpret_cast<const char*>(data) + out.used, piece);
        if (taken > piece) std::abort();
        out.used += taken;
        if (taken < piece && !parser.done() && !parser.failed()) std::abort();  // it stops only at an end
        if (taken < piece) break;
    }
    out.done = parser.done();
    out.failed = parser.failed();
    out.status = parser.errorStatus();
    const server::web::HttpRequest& request = parser.request();
    out.method = request.method;
    out.path = request.path;
    out.body = request.body;
    out.query = request.query;
    out.headers = request.headers;
    if (out.failed && (out.status < 400 || out.status > 599 || parser.errorText().empty())) std::abort();
    if (request.body.size() > limits().maxBodyBytes || request.headers.size() > limits().maxHeaderCount) std::abort();
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Outcome whole = read(data, size, size == 0 ? 1 : size);
    if (!(read(data, size, 1) == whole) || !(read(data, size, 3) == whole)) std::abort();
    // Pipelined: what follows an accepted request is read as the next one.
    size_t offset = whole.done ? whole.used : size;
    for (int next = 0; next < 4 && offset < size; ++next) {
        Outcome following = read(data + offset, size - offset, size - offset);
        if (!following.done || following.used == 0) break;
        offset += following.used;
    }
    return 0;
}
