/*
 * Turns a byte stream, cut at arbitrary points, into one request at a time. feed() gives the bytes
 * to the reader of the current state: the head is collected up to its blank line, parsed, and its
 * headers decide whether a counted body, a series of chunks or nothing follows. Chunks cycle
 * through size line, data and line end until a zero size leads to the trailers. Done and Failed
 * both stop the reading until reset(). The helpers at the top compare names and tokens in ASCII
 * only, independent of the locale.
 */
#include "server/web/HttpRequestParser.h"

#include <algorithm>
#include <cstring>

namespace server::web {

namespace {

// A chunk-size line is a hexadecimal number and perhaps extensions we ignore.
constexpr size_t kMaxChunkLineBytes = 256;
constexpr size_t kMaxMethodBytes = 16;

bool isTokenChar(char c) {
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
        return true;
    }
    // strchr also finds the terminating zero of its string, so a zero byte has to be ruled out
    // separately.
    return std::strchr("!#$%&'*+-.^_`|~", c) != nullptr && c != '\0';
}

bool isToken(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), isTokenChar);
}

char lowered(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowerCase(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), lowered);
    return out;
}

bool sameToken(std::string_view a, std::string_view b) {
    // The size check comes first because std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return lowered(x) == lowered(y);
           });
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

// Compares whole elements, so "closed" does not count as "close". For "keep-alive, Upgrade" and
// the token "upgrade", the first element differs, 11 characters are removed, and " Upgrade"
// matches after trimming.
bool headerListHas(std::string_view value, std::string_view token) {
    while (!value.empty()) {
        size_t comma = value.find(',');
        if (sameToken(trimmed(value.substr(0, comma)), token)) {
            return true;
        }
        if (comma == std::string_view::npos) {
            break;
        }
        value.remove_prefix(comma + 1);
    }
    return false;
}

bool HttpRequest::keepAlive() const {
    const std::string* connection = header("connection");
    // A higher minor version such as 1.2 gets the HTTP/1.1 default.
    if (versionMinor >= 1) {
        return connection == nullptr || !headerListHas(*connection, "close");
    }
    return connection != nullptr && headerListHas(*connection, "keep-alive");
}

// Everything but the limits starts afresh. The request is replaced as a whole because the
// connection has moved its contents away by then.
void HttpRequestParser::reset() {
    state_ = State::Head;
    started_ = false;
    request_ = HttpRequest{};
    head_.clear();
    headScanned_ = 0;
    line_.clear();
    headBytes_ = 0;
    remaining_ = 0;
    errorStatus_ = 0;
    errorText_.clear();
}

// Returns false so that a parsing step can fail and leave in one statement.
bool HttpRequestParser::fail(int status, std::string text) {
    state_ = State::Failed;
    errorStatus_ = status;
    errorText_ = std::move(text);
    return false;
}

bool HttpRequestParser::failTooLarge() {
    return fail(413, "the request body is larger than " + std::to_string(limits_.maxBodyBytes) + " bytes");
}

bool HttpRequestParser::expectsContinue() const {
    // Once the request is done there is no body to wait for, for example when a short body came in
    // the same read as its headers.
    if (!headComplete() || state_ == State::Done) {
        return false;
    }
    const std::string* expect = request_.header("expect");
    return expect != nullptr && sameToken(trimmed(*expect), "100-continue");
}

size_t HttpRequestParser::feed(const char* data, size_t size) {
    size_t used = 0;
    // Each reader is given at least one byte and either uses some or fails, so the loop ends.
    while (used < size && state_ != State::Done && state_ != State::Failed) {
        const char* at = data + used;
        const size_t left = size - used;
        switch (state_) {
            case State::Head: used += feedHead(at, left); break;
            case State::Body: used += feedBody(at, left, State::Done); break;
            case State::ChunkSize: used += feedChunkLine(at, left); break;
            case State::ChunkData: used += feedBody(at, left, State::ChunkDataEnd); break;
            case State::ChunkDataEnd: used += feedChunkLine(at, left); break;
            case State::Trailers: used += feedTrailers(at, left); break;
            case State::Done:
            case State::Failed: break;
        }
    }
    return used;
}

size_t HttpRequestParser::feedHead(const char* data, size_t size) {
    size_t used = 0;
    // Blank lines before a request line are skipped (some clients send one after a body).
    while (head_.empty() && used < size && (data[used] == '\r' || data[used] == '\n')) {
        ++used;
        // Skipped bytes count against the head limit, so a client cannot send blank lines forever.
        if (++headBytes_ > limits_.maxHeadBytes) {
            fail(400, "too many blank lines before the request");
            return used;
        }
    }
    if (used == size) {
        return used;
    }
    started_ = true;
    const size_t before = head_.size();
    // Four bytes above the limit let an oversized head show itself while head_ stays bounded. With
    // a limit of 16384 and 16000 bytes held, the room is 388. The inner min keeps the unsigned
    // subtraction from wrapping.
    const size_t room = limits_.maxHeadBytes + 4 - std::min(limits_.maxHeadBytes + 4, headBytes_ + before);
    head_.append(data + used, std::min(size - used, room));
    // Look for a line feed followed by an empty line, resuming where the last search stopped.
    size_t end = std::string::npos;
    size_t i = headScanned_;
    for (; i < head_.size(); ++i) {
        if (head_[i] != '\n') {
            continue;
        }
        // The search stops on a line feed whose successor has not arrived, so the next call looks
        // at it again. After "GET / HTTP/1.1\r\n" it stops at index 15; when "\r\n" follows, the
        // end is found at 18.
        if (i + 1 >= head_.size()) {
            break;
        }
        if (head_[i + 1] == '\n') {
            end = i + 2;
            break;
        }
        if (head_[i + 1] == '\r') {
            if (i + 2 >= head_.size()) {
                break;
            }
            if (head_[i + 2] == '\n') {
                end = i + 3;
                break;
            }
        }
    }
    if (end == std::string::npos) {
        headScanned_ = i;
        if (headBytes_ + head_.size() > limits_.maxHeadBytes) {
            fail(431, "the request line and headers are too long");
            return used + (head_.size() - before);
        }
        return used + (head_.size() - before);
    }
    // Only bytes of this call count as used: with 16 held before and the end at 18, that is 2.
    // Whatever was appended beyond the end is cut off and left to the caller as body or next
    // request.
    const size_t taken = end - before;
    head_.resize(end);
    headBytes_ += head_.size();
    if (headBytes_ > limits_.maxHeadBytes) {
        fail(431, "the request line and headers are too long");
        return used + taken;
    }
    // chooseBodyFraming() leaves the state at Head when no body follows, and the request is then
    // complete without another byte.
    if (parseHead() && chooseBodyFraming() && state_ == State::Head) {
        state_ = State::Done;
    }
    return used + taken;
}

bool HttpRequestParser::parseHead() {
    std::string_view head(head_);
    bool first = true;
    size_t headers = 0;
    while (!head.empty()) {
        size_t lf = head.find('\n');
        std::string_view line = head.substr(0, lf);
        head.remove_prefix(lf == std::string_view::npos ? head.size() : lf + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        // One carriage return before the line feed was removed above; any other would let two
        // readers split the lines differently.
        if (line.find('\r') != std::string_view::npos) {
            return fail(400, "a carriage return inside a line");
        }
        if (first) {
            first = false;
            if (!parseRequestLine(line)) {
                return false;
            }
            continue;
        }
        if (line.empty()) {
            // This also guarantees parseHeaderLine() a line that is not empty, which it needs for
            // front().
            break;
        }
        if (++headers > limits_.maxHeaderCount) {
            return fail(431, "too many headers");
        }
        if (!parseHeaderLine(line)) {
            return false;
        }
    }
    // Only now may the text go, since the lines above are views into it; request_ holds its own
    // copies.
    head_.clear();
    head_.shrink_to_fit();
    return true;
}

bool HttpRequestParser::parseRequestLine(std::string_view line) {
    size_t firstSpace = line.find(' ');
    // Splitting at the first and last space leaves extra spaces in the target, where the character
    // check refuses them: "GET /a b HTTP/1.1" gives the target "/a b" and a 400.
    size_t lastSpace = line.rfind(' ');
    if (firstSpace == std::string_view::npos || lastSpace == firstSpace) {
        return fail(400, "the request line is not method, target and version");
    }
    std::string_view method = line.substr(0, firstSpace);
    std::string_view target = line.substr(firstSpace + 1, lastSpace - firstSpace - 1);
    std::string_view version = line.substr(lastSpace + 1);
    if (!isToken(method) || method.size() > kMaxMethodBytes) {
        return fail(400, "the method is not a token");
    }
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // The length is tested first, so the fixed positions 5, 6 and 7 exist.
    if (version.size() != 8 || version.substr(0, 5) != "HTTP/" || version[6] != '.' || !digit(version[5]) ||
        !digit(version[7])) {
        return fail(400, "the version is not HTTP/x.y");
    }
    if (version[5] != '1') {
        return fail(505, "only HTTP/1.0 and HTTP/1.1 are served");
    }
    request_.versionMinor = version[7] - '0';
    if (target.empty() || std::any_of(target.begin(), target.end(), [](char c) {
            return static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7f;
        })) {
        return fail(400, "the target is not a plain address");
    }
    request_.method = std::string(method);
    request_.target = std::string(target);
    std::string_view pathAndQuery = target;
    if (target.front() != '/') {
        // The absolute form names the host; only the path and query matter here.
        size_t scheme = target.find("://");
        if (target == "*" && method == "OPTIONS") {
            request_.path = "*";
            return true;
        }
        if (scheme == std::string_view::npos || !(sameToken(target.substr(0, scheme), "http") ||
                                                  sameToken(target.substr(0, scheme), "https"))) {
            return fail(400, "the target is neither a path nor an absolute address");
        }
        size_t slash = target.find('/', scheme + 3);
        pathAndQuery = slash == std::string_view::npos ? std::string_view("/") : target.substr(slash);
    }
    pathAndQuery = pathAndQuery.substr(0, pathAndQuery.find('#'));
    // The split comes before the decoding, so an encoded question mark (%3F) stays in the path.
    size_t question = pathAndQuery.find('?');
    request_.path = percentDecoded(pathAndQuery.substr(0, question), false);
    if (question != std::string_view::npos) {
        request_.query = parseUrlEncoded(pathAndQuery.substr(question + 1));
    }
    return true;
}

bool HttpRequestParser::parseHeaderLine(std::string_view line) {
    if (line.front() == ' ' || line.front() == '\t') {
        return fail(400, "folded header lines are not accepted");
    }
    size_t colon = line.find(':');
    if (colon == std::string_view::npos || !isToken(line.substr(0, colon))) {
        return fail(400, "a header line is not a name and a value");
    }
    std::string_view value = trimmed(line.substr(colon + 1));
    if (std::any_of(value.begin(), value.end(), [](char c) {
            // Without the cast, bytes from 0x80 up would be negative where char is signed and be
            // refused as control characters.
            unsigned char u = static_cast<unsigned char>(c);
            return (u < 0x20 && u != '\t') || u == 0x7f;
        })) {
        return fail(400, "a header value holds control characters");
    }
    // Lower-case names are what allow header() and chooseBodyFraming() to compare exactly.
    // Repeated headers stay separate entries.
    request_.headers.emplace_back(lowerCase(line.substr(0, colon)), std::string(value));
    return true;
}

bool HttpRequestParser::chooseBodyFraming() {
    const std::string* encoding = nullptr;
    const std::string* length = nullptr;
    for (const auto& [name, value] : request_.headers) {
        if (name == "transfer-encoding") {
            if (encoding != nullptr) {
                return fail(501, "more than one transfer encoding");
            }
            encoding = &value;
        } else if (name == "content-length") {
            // Repeated lengths pass when their text is equal; "5" and "05" count as different.
            if (length != nullptr && *length != value) {
                return fail(400, "two different content lengths");
            }
            length = &value;
        }
    }
    if (encoding != nullptr) {
        if (length != nullptr) {
            return fail(400, "both a content length and a transfer encoding");
        }
        // The whole value must match, so "gzip, chunked" is refused too.
        if (!sameToken(*encoding, "chunked")) {
            return fail(501, "only the chunked transfer encoding is understood");
        }
        state_ = State::ChunkSize;
        return true;
    }
    if (length == nullptr) {
        return true;
    }
    // Eighteen digits always fit an unsigned long long, so stoull cannot throw. A longer number
    // gets 400 rather than 413, even with leading zeros.
    if (length->empty() || length->size() > 18 ||
        !std::all_of(length->begin(), length->end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return fail(400, "the content length is not a number");
    }
    const unsigned long long declared = std::stoull(*length);
    if (declared > limits_.maxBodyBytes) {
        return failTooLarge();
    }
    remaining_ = static_cast<size_t>(declared);
    if (remaining_ > 0) {
        // The size was checked against the limit above, so a client cannot make this reserve more
        // than maxBodyBytes.
        request_.body.reserve(remaining_);
        state_ = State::Body;
    }
    return true;
}

// With 10 bytes due and 4 given, it takes 4 and stays in its state; given 20 next, it takes 6,
// moves on and leaves 14.
size_t HttpRequestParser::feedBody(const char* data, size_t size, State afterwards) {
    const size_t take = std::min(size, remaining_);
    request_.body.append(data, take);
    remaining_ -= take;
    if (remaining_ == 0) {
        state_ = afterwards;
    }
    return take;
}

// False means either that more bytes are needed or that the line failed, so a caller that cares
// must ask failed(). The limit counts a carriage return but not the line feed, and is checked
// before anything is stored. After true, the caller has to empty line_.
bool HttpRequestParser::takeLine(const char* data, size_t size, size_t& used, size_t limit) {
    const char* lf = static_cast<const char*>(std::memchr(data, '\n', size));
    const size_t take = lf != nullptr ? static_cast<size_t>(lf - data) : size;
    if (line_.size() + take > limit) {
        used = take;
        fail(400, "a line of the chunked body is too long");
        return false;
    }
    line_.append(data, take);
    if (lf == nullptr) {
        used = size;
        return false;
    }
    used = take + 1;
    if (!line_.empty() && line_.back() == '\r') {
        line_.pop_back();
    }
    return true;
}

size_t HttpRequestParser::feedChunkLine(const char* data, size_t size) {
    size_t used = 0;
    if (!takeLine(data, size, used, kMaxChunkLineBytes)) {
        return used;
    }
    std::string line;
    line.swap(line_);
    if (state_ == State::ChunkDataEnd) {
        // Only a line end may follow the data: a chunk declared as 3 but sent as "abcd" leaves "d"
        // here.
        if (!line.empty()) {
            fail(400, "a chunk is longer than its size");
        } else {
            state_ = State::ChunkSize;
        }
        return used;
    }
    size_t digits = 0;
    size_t chunk = 0;
    while (digits < line.size() && hexDigitValue(line[digits]) >= 0) {
        // Fifteen hexadecimal digits stay below 2^60, so a 64-bit size cannot overflow. Leading
        // zeros count as digits.
        if (digits == 15) {
            failTooLarge();
            return used;
        }
        // "1a" becomes 1, then 1 * 16 + 10 = 26.
        chunk = chunk * 16 + static_cast<size_t>(hexDigitValue(line[digits]));
        ++digits;
    }
    std::string_view rest = trimmed(std::string_view(line).substr(digits));
    if (digits == 0 || (!rest.empty() && rest.front() != ';')) {
        fail(400, "a chunk size is not a hexadecimal number");
        return used;
    }
    if (chunk == 0) {
        state_ = State::Trailers;
        return used;
    }
    // The body never exceeds its limit, so the subtraction cannot wrap. With 1048576 allowed and
    // 1048000 held, a chunk of up to 576 bytes passes.
    if (chunk > limits_.maxBodyBytes - request_.body.size()) {
        failTooLarge();
        return used;
    }
    remaining_ = chunk;
    state_ = State::ChunkData;
    return used;
}

size_t HttpRequestParser::feedTrailers(const char* data, size_t size) {
    size_t used = 0;
    // Trailers share the head's budget, so many short lines are bounded as well as one long one.
    const size_t room = limits_.maxHeadBytes > headBytes_ ? limits_.maxHeadBytes - headBytes_ : 0;
    if (!takeLine(data, size, used, room)) {
        if (failed()) {
            // takeLine() has reported a 400 about the chunked body; trailers get the status for
            // oversized headers instead.
            errorStatus_ = 431;
            errorText_ = "the trailers are too long";
        }
        return used;
    }
    // The extra byte stands for the line feed. Trailer lines are counted and then dropped; they do
    // not reach request_.headers.
    headBytes_ += line_.size() + 1;
    const bool last = line_.empty();
    line_.clear();
    if (last) {
        state_ = State::Done;
    }
    return used;
}

}  // namespace server::web
