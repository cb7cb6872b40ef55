// The web service's per-request paths: reading a request off the wire, answering the client's
// envelope, and refusing hostile 1 MB envelopes (the budget: a few milliseconds each).
#include <benchmark/benchmark.h>

#include <string>

#include "server/store/Store.h"
#include "server/web/HttpRequestParser.h"
#include "server/web/ServiceContext.h"
#include "server/web/SoapEndpoint.h"
#include "tests/server/WebTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr size_t kMegabyte = 1 << 20;

// Joins as many numbered items as fit between head and tail. The loop stops once the whole text
// reaches budget - 64 bytes, so the result overshoots that mark by less than one item and stays
// under the budget as long as items are no longer than 64 bytes. The budget must itself be at
// least 64, because the subtraction is unsigned and would wrap to a huge limit.
std::string filled(const std::string& head, const std::string& tail, size_t budget,
                   const std::function<std::string(int)>& item) {
    std::string middle;
    for (int i = 0; head.size() + middle.size() + tail.size() < budget - 64; ++i) {
        middle += item(i);
    }
    return head + middle + tail;
}

const std::string kOpen = "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>";
const std::string kClose = "</soap:Body></soap:Envelope>";

std::string hostileEnvelope(int kind) {
    switch (kind) {
        case 0:  // 1 MB of parameters
            return filled(kOpen + "<GetShareInfo>", "</GetShareInfo>" + kClose, kMegabyte,
                          [](int i) { return "<p" + std::to_string(i) + ">1</p" + std::to_string(i) + ">"; });
        // The running number gives every attribute its own name; XML forbids repeating one within
        // an element, so equal names would test a different refusal.
        case 1:  // 1 MB of attributes on the method element
            return filled(kOpen + "<GetShareInfo", "/>" + kClose, kMegabyte,
                          [](int i) { return " a" + std::to_string(i) + "=\"1\""; });
        case 2:  // 1 MB of comments
            return filled(kOpen + "<GetShareInfo>", "</GetShareInfo>" + kClose, kMegabyte, [](int) { return "<!---->"; });
        case 3:  // 1 MB of nesting
            // The elements are left open: three bytes a level gives roughly 349,000 levels, and
            // the closing text matches none of them.
            return filled(kOpen, kClose, kMegabyte, [](int) { return "<a>"; });
        // An ampersand takes five bytes once written as a reference, hence the division: (1048576
        // - 1200) / 5 = 209475 characters, or 1047375 bytes escaped. The 1200 leaves room for the
        // envelope around them.
        default:  // one parameter of 1 MB of character references: within the limits, so parsed
            return webtest::envelope("GetShareInfo", {{"kindid", std::string((kMegabyte - 1200) / 5, '&')}});
    }
}

// The context is built in the constructor body, after the store is open and the settings are
// filled, which is why it is held by pointer. Members are destroyed in reverse order, so the
// context goes first and the directory last.
struct ServiceFixture {
    ServiceFixture() {
        store.open(server::store::Store::fileIn(dir.path()));
        settings = webtest::testSettings(dir.path());
        context = std::make_unique<server::web::ServiceContext>(store, settings, "http://127.0.0.1:7610");
    }
    testsupport::TempDir dir;
    server::store::Store store;
    server::web::WebSettings settings;
    std::unique_ptr<server::web::ServiceContext> context;
};

void BM_HostileEnvelope(benchmark::State& state) {
    ServiceFixture fixture;
    // Built once outside the timed loop, so only the answer is measured.
    const std::string body = hostileEnvelope(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        server::web::HttpResponse answer = server::web::answerSoapCall(*fixture.context, server::web::Endpoint::Service, body);
        benchmark::DoNotOptimize(answer);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
    state.SetLabel(std::to_string(body.size()) + " bytes");
}
// Runs kinds 0 to 4; 4 falls to the default case of hostileEnvelope.
BENCHMARK(BM_HostileEnvelope)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_ClientEnvelope(benchmark::State& state) {
    ServiceFixture fixture;
    const std::string body = webtest::envelope("GetShareInfo", {{"kindid", "130"}});
    for (auto _ : state) {
        benchmark::DoNotOptimize(server::web::answerSoapCall(*fixture.context, server::web::Endpoint::Service, body));
    }
}
BENCHMARK(BM_ClientEnvelope)->Unit(benchmark::kMicrosecond);

// The client's request as libcurl sends it, read as it arrives.
void BM_HttpRequestParse(benchmark::State& state) {
    const std::string envelope = webtest::envelope("GetRecordQERoomGameList", {{"UserID", "123"}, {"PWD", std::string(32, 'a')}});
    // Content-Length is taken from the real envelope, so the parser finds the body complete when
    // the text ends.
    const std::string request = "POST /soap HTTP/1.1\r\nHost: 127.0.0.1:7610\r\nAccept: */*\r\n"
                                "Content-Type: text/xml; charset=utf-8\r\nContent-Length: " +
                                std::to_string(envelope.size()) + "\r\nSOAPAction: http://tavuan.local/GetRecordQERoomGameList\r\n\r\n" +
                                envelope;
    for (auto _ : state) {
        // A new parser for each pass keeps one request's state out of the next. The request goes
        // in with a single feed, so resuming after a partial read is not measured.
        server::web::HttpRequestParser parser;
        benchmark::DoNotOptimize(parser.feed(request.data(), request.size()));
        benchmark::DoNotOptimize(parser.request().body.size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * request.size()));
}
BENCHMARK(BM_HttpRequestParse);

}  // namespace
