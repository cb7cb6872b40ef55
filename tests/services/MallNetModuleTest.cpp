/*
 * Exercises MallNetModule over real HTTP on loopback, checking both the requests it sends and the
 * completions it delivers. Typically a test starts a peer, points both module URLs at it, issues a
 * request and pumps the main-thread queue through drainUntil, since completions arrive there. The
 * peer's record then shows what was sent, and the callback's recorded result shows what came back.
 * Peers are declared before the module that talks to them, so they are destroyed after it.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <set>

#include <tinyxml2.h>

#include "engine/system/HttpClient.h"
#include "services/MallMethodTable.h"
#include "services/MallNetModule.h"
#include "tests/services/ServiceTestSupport.h"

namespace {

using servicetest::describe;
using servicetest::LoopbackPeer;
using servicetest::soapResponse;

// The value of a parameter element as the service reads it (entities resolved).
std::string elementText(const std::string& body, const std::string& name) {
    tinyxml2::XMLDocument document;
    if (document.Parse(body.data(), body.size()) != tinyxml2::XML_SUCCESS) return "<unparsable request>";
    // tinyxml2 does not resolve namespaces, so the prefix is part of the name: the envelope must
    // literally use soap:Body. The first element inside it is taken as the method.
    const auto* body_ = document.RootElement() ? document.RootElement()->FirstChildElement("soap:Body") : nullptr;
    const auto* method = body_ ? body_->FirstChildElement() : nullptr;
    const auto* element = method ? method->FirstChildElement(name.c_str()) : nullptr;
    // A missing element and an empty one both read as an empty text. The result is a copy, since
    // the document that owns the text ends with this function.
    return element && element->GetText() ? element->GetText() : "";
}

// Answers every call with a reward answer whose message echoes the codeid it received.
void echoCode(const httplib::Request& request, httplib::Response& response) {
    const std::string json = "{\"Retcode\":1,\"Messagee\":\"" + elementText(request.body, "codeid") + "\",\"cardnum\":3}";
    response.set_content(soapResponse("GetBindReward1", json), "text/xml; charset=utf-8");
}

// Port 0 in the zeroed address lets the system pick a free port. Reading it back and closing the
// socket leaves a port number on which nothing listens, so a connection to it is refused unless
// another process takes the port in between.
int closedLoopbackPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    // The socket address holds the port in network byte order, while the URL needs it in host
    // order.
    return ntohs(address.sin_port);
}

class Target : public engine::Ref {};

// Records every completion of the callbacks it makes.
struct Completions {
    struct Call {
        engine::Ref* sender;
        std::string result;
        void* userData;
    };
    std::vector<Call> calls;

    // The handler captures this object by address, so the Completions must outlive every callback
    // made here that can still complete.
    engine::RefPtr<MallNetCallback> make(engine::Ref* target) {
        engine::RefPtr<MallNetCallback> callback;
        callback = engine::RefPtr<MallNetCallback>::adopt(MallNetCallback::createWithNoAutoRelease(
            target, [this](engine::Ref* sender, ResultDictionary* result) { calls.push_back({sender, describe(result), nullptr}); }));
        // A non-null value gives the success test something to see cleared: it expects
        // getUserData() to be null after the completion.
        callback->setUserData(this);
        return callback;
    }
};

class MallNetModuleTest : public servicetest::ServiceFixture {
protected:
    // Both URLs lead to the same peer and differ only in their path, so the recorded path tells
    // which URL the module chose.
    MallServiceConfig config(const LoopbackPeer& peer, const std::string& nameSpace = "http://tavuan.local/") {
        return {peer.url("/soap"), peer.url("/pay"), nameSpace, {"svcuser123", "svcpassword0123"}};
    }
    engine::RefPtr<Target> target_ = engine::makeRef<Target>();
    Completions completions_;
};

TEST_F(MallNetModuleTest, PostsTheEnvelopeWithTheThreeHeaderLines) {
    LoopbackPeer peer(echoCode);
    auto module = engine::makeRef<MallNetModule>(config(peer));
    auto callback = completions_.make(target_.get());
    // The last argument holds all five characters that XML predefines entities for, so the fixture
    // comparison below also covers escaping.
    ASSERT_TRUE(module->RequestGetRecordQERoomOutDateByShareCode(callback.get(), "1001", "0123abcd", "a&b<c>\"d'e"));
    EXPECT_EQ(callback->getServiceName(), "GetRecordQERoomOutDateByShareCode");
    ASSERT_TRUE(servicetest::drainUntil([&] { return !completions_.calls.empty(); }));

    const auto received = peer.received();
    ASSERT_EQ(received.size(), 1u);
    const auto& request = received[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/soap");
    EXPECT_EQ(request.header("Content-Type"), "text/xml; charset=utf-8");
    EXPECT_EQ(request.header("Content-Length"), std::to_string(request.body.size()));
    EXPECT_EQ(request.header("SOAPAction"), "http://tavuan.local/GetRecordQERoomOutDateByShareCode");
    // The whole body is compared with the stored envelope, so a change in whitespace or element
    // order fails too.
    EXPECT_EQ(request.body,
              testsupport::readFile(testsupport::sourceDir() / "tests/services/fixtures/envelope_share_code.xml"));
}

TEST_F(MallNetModuleTest, OnlyThePaymentMethodsUseThePaymentUrl) {
    LoopbackPeer peer(echoCode);
    auto module = engine::makeRef<MallNetModule>(config(peer));
    // Replaces the service URL after construction. The payment methods must still go to /pay,
    // which shows that setUrl leaves the payment URL alone.
    module->setUrl(peer.url("/replaced"));
    const std::set<std::string> payment = {"HttpAppStore", "new_RequestProducts", "Weinxinpay"};
    for (const MallMethod& method : mallMethods()) {
        // Sends as many empty texts as the method table lists parameters, because a wrong count is
        // refused.
        ASSERT_TRUE(module->requestMethod(method.name, nullptr, std::vector<std::string>(method.params.size())));
    }
    // These calls have no callback, so the test waits for the requests to arrive at the peer
    // instead of for completions.
    ASSERT_TRUE(servicetest::drainUntil([&] { return peer.received().size() == mallMethods().size(); }));
    for (const auto& request : peer.received()) {
        const std::string action = request.header("SOAPAction");
        const std::string method = action.substr(std::string("http://tavuan.local/").size());
        EXPECT_EQ(request.path, payment.count(method) ? "/pay" : "/replaced") << method;
        // The blank and xmlns after the name keep a method from matching a longer one that starts
        // with the same letters.
        EXPECT_NE(request.body.find("<" + method + " xmlns=\"http://tavuan.local/\">"), std::string::npos) << method;
    }
}

TEST_F(MallNetModuleTest, AnEmptyNamespaceGivesTheBareMethodAsAction) {
    LoopbackPeer peer(echoCode);
    auto module = engine::makeRef<MallNetModule>(config(peer, ""));
    ASSERT_TRUE(module->RequestGetBindMode(nullptr));
    ASSERT_TRUE(servicetest::drainUntil([&] { return peer.received().size() == 1; }));
    // Taken by value because received() returns a temporary vector; a reference to its element
    // would dangle after this line.
    const auto request = peer.received()[0];
    EXPECT_EQ(request.header("SOAPAction"), "GetBindMode");
    EXPECT_NE(request.body.find("<GetBindMode xmlns=\"http://tempuri.org/\">\n</GetBindMode>"), std::string::npos);
    EXPECT_NE(request.body.find("<CustomSOAPHeader xmlns=\"http://tempuri.org/\">"), std::string::npos);
}

TEST_F(MallNetModuleTest, RequestsWithWrongParametersAreNotSent) {
    LoopbackPeer peer(echoCode);
    auto module = engine::makeRef<MallNetModule>(config(peer));
    // The refusals cover an unknown method, a wrong number of values, the right names in the wrong
    // order and a missing name.
    EXPECT_FALSE(module->requestMethod("NoSuchMethod", nullptr, std::vector<std::string>{}));
    EXPECT_FALSE(module->requestMethod("GetBindShare", nullptr, std::vector<std::string>{"1", "2"}));
    EXPECT_FALSE(module->requestNamedParams("GetBindReward1", nullptr, {{"codeid", "x"}, {"pwd", "p"}, {"userid", "1"}}));
    EXPECT_FALSE(module->requestNamedParams("GetBindReward1", nullptr, {{"userid", "1"}, {"codeid", "x"}}));
    // The same three names as in the refused call above, now in the order userid, pwd, codeid:
    // named parameters must also follow the method's order.
    EXPECT_TRUE(module->requestNamedParams("GetBindReward1", nullptr, {{"userid", "1"}, {"pwd", "p"}, {"codeid", "x"}}));
    EXPECT_EQ(module->pendingCount(), 0u);  // no callback, nothing waits
}

TEST_F(MallNetModuleTest, ASuccessRunsTheParserAndTheHandlerOnce) {
    LoopbackPeer peer(echoCode);
    auto module = engine::makeRef<MallNetModule>(config(peer));
    // Taken before the callback exists, so the comparison at the end reveals a reference to the
    // target that the callback or the module failed to give back.
    const unsigned targetReferences = target_->getReferenceCount();
    auto callback = completions_.make(target_.get());
    ASSERT_TRUE(module->RequestGetBindReward1(callback.get(), "1001", "pw", "A&<7"));
    // The completion runs when this thread drains the queue, so the call still counts as pending
    // here however fast the peer answers.
    EXPECT_EQ(module->pendingCount(), 1u);
    ASSERT_TRUE(servicetest::drainUntil([&] { return !completions_.calls.empty(); }));
    // The condition never holds, so this just drains for 20 ms more. A second completion would
    // show up in the count below.
    servicetest::drainUntil([] { return false; }, std::chrono::milliseconds(20));

    ASSERT_EQ(completions_.calls.size(), 1u);
    EXPECT_EQ(completions_.calls[0].sender, target_.get());
    // The code "A&<7" was escaped in the request, resolved by echoCode, escaped again in the
    // answer and decoded by the client; it must come out unchanged. Keys are in byte order, so
    // capitals come before cardnum.
    EXPECT_EQ(completions_.calls[0].result, "{Messagee:\"A&<7\",Retcode:1,cardnum:3}");
    EXPECT_EQ(callback->getUserData(), nullptr);
    EXPECT_EQ(module->pendingCount(), 0u);
    // The callback refers to the target, so it has to go before the counts can match.
    callback.reset();
    EXPECT_EQ(target_->getReferenceCount(), targetReferences);
}

TEST_F(MallNetModuleTest, EveryTransportFailureReachesTheHandlerOnceWithNull) {
    struct Case {
        const char* what;
        int status;  // 0: the peer holds the answer past the time-out
        const char* body;
    };
    // Covers error statuses, a fault delivered with status 200, a body that cannot be read as SOAP
    // and an answer that comes too late. The handler must see the same null for each of them.
    const Case cases[] = {
        {"HTTP 500 with a fault", 500, "<soap:Envelope><soap:Body><soap:Fault/></soap:Body></soap:Envelope>"},
        {"HTTP 404", 404, ""},
        {"answer that is no SOAP", 200, "not xml at all"},
        {"SOAP fault with status 200", 200,
         "<soap:Envelope><soap:Body><soap:Fault><faultcode>soap:Client</faultcode></soap:Fault></soap:Body></soap:Envelope>"},
        {"time-out", 0, ""},
    };
    for (const Case& c : cases) {
        LoopbackPeer peer([&](const httplib::Request&, httplib::Response& response) {
            // The handler blocks until release() or the peer's ten-second limit, well beyond the
            // client's read time-out of one second.
            if (c.status == 0) return peer.holdUntilReleased();
            response.status = c.status;
            response.set_content(c.body, "text/xml");
        });
        // Declared before the module, which is given its address, so that the client is destroyed
        // after the module.
        engine::HttpClient client;
        client.setTimeoutForRead(1);
        auto module = engine::makeRef<MallNetModule>(config(peer));
        module->setHttpClient(&client);
        // A fresh record for each case, so that the count of one is not blurred by earlier cases.
        Completions completions;
        auto callback = completions.make(target_.get());
        ASSERT_TRUE(module->RequestGetBindReward1(callback.get(), "1", "pw", "x"));
        ASSERT_TRUE(servicetest::drainUntil([&] { return !completions.calls.empty(); })) << c.what;
        servicetest::drainUntil([] { return false; }, std::chrono::milliseconds(20));
        ASSERT_EQ(completions.calls.size(), 1u) << c.what;
        EXPECT_EQ(completions.calls[0].result, "null") << c.what;
        EXPECT_EQ(module->pendingCount(), 0u) << c.what;
        // Lets a held handler finish now. If an assertion leaves the test earlier, the peer's
        // destructor releases it instead.
        peer.release();
    }
}

TEST_F(MallNetModuleTest, AServerThatIsDownReachesTheHandlerOnceWithNull) {
    // No peer is started here: the failure is a refused connection, not an HTTP answer.
    const std::string url = "http://127.0.0.1:" + std::to_string(closedLoopbackPort()) + "/soap";
    auto module = engine::makeRef<MallNetModule>(MallServiceConfig{url, url, "urn:x", {"u", "p"}});
    auto callback = completions_.make(target_.get());
    ASSERT_TRUE(module->RequestGetBindMode(callback.get()));
    ASSERT_TRUE(servicetest::drainUntil([&] { return !completions_.calls.empty(); }));
    servicetest::drainUntil([] { return false; }, std::chrono::milliseconds(20));
    ASSERT_EQ(completions_.calls.size(), 1u);
    EXPECT_EQ(completions_.calls[0].result, "null");
}

TEST_F(MallNetModuleTest, TwoCallsOfOneMethodEachReachTheirOwnCallback) {
    // The first answer is held until the second has been delivered: completions in reverse order.
    LoopbackPeer peer([&](const httplib::Request& request, httplib::Response& response) {
        // Only the request with codeid "first" is held. The server handles requests on several
        // threads, so the second one can be answered meanwhile.
        if (elementText(request.body, "codeid") == "first") peer.holdUntilReleased();
        echoCode(request, response);
    });
    auto module = engine::makeRef<MallNetModule>(config(peer));
    std::vector<std::string> order;
    auto make = [&](const std::string& name) {
        return engine::RefPtr<MallNetCallback>::adopt(MallNetCallback::createWithNoAutoRelease(
            target_.get(), [&order, name](engine::Ref*, ResultDictionary* result) {
                order.push_back(name + "=" + (result ? result->getText("Messagee") : "null"));
            }));
    };
    auto first = make("first");
    auto second = make("second");
    ASSERT_TRUE(module->RequestGetBindReward1(first.get(), "1", "pw", "first"));
    ASSERT_TRUE(module->RequestGetBindReward1(second.get(), "1", "pw", "second"));
    // Exactly one completion can have arrived, as the first answer is still held. Releasing it
    // before this wait would leave the order to chance.
    ASSERT_TRUE(servicetest::drainUntil([&] { return order.size() == 1; }));
    peer.release();
    ASSERT_TRUE(servicetest::drainUntil([&] { return order.size() == 2; }));
    // Each entry pairs the callback's name with the code echoed to it, so a swapped delivery would
    // read "second=first".
    EXPECT_EQ(order, (std::vector<std::string>{"second=second", "first=first"}));
}

}  // namespace
