/*
 * Exercises the SOAP service over real HTTP, from the credentials in the header to the WSDL that
 * describes it. Most tests start their own WebStack, build a request with envelope, post it to the
 * service or payment address, and read the reply as a result or a fault code. Refusals by the SOAP
 * layer come back as status 500 with a fault, while a body over the size limit gets a plain 413.
 * Several tests finish with an ordinary call on the same stack, which shows that the refused
 * requests did not stop the server.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "server/web/ServiceMethods.h"
#include "tests/server/WebTestSupport.h"

using webtest::Credentials;
using webtest::envelope;
using webtest::faultCode;
using webtest::WebStack;

namespace {

// A call that succeeds with valid credentials, so in the credential tests a refusal can only come
// from the header.
const webtest::Params kShareParams = {{"kindid", "130"}};

}  // namespace

TEST(WebSoap, TheHeaderCredentialsMustMatchTheServiceSettings) {
    WebStack stack;
    struct Case {
        const char* name;
        std::string body;
        bool accepted;
    };
    // The third argument of envelope replaces the credentials; left out, it sends the pair that
    // default settings accept. The last case is written by hand because it needs an envelope with
    // no header at all.
    const Case cases[] = {
        {"right pair", envelope("GetShareInfo", kShareParams), true},
        {"wrong user", envelope("GetShareInfo", kShareParams, {"tavuansoaP", server::web::kDefaultServicePassword}), false},
        {"wrong password", envelope("GetShareInfo", kShareParams, {server::web::kDefaultServiceUser, "local-stack-ke"}),
         false},
        {"swapped", envelope("GetShareInfo", kShareParams,
                             {server::web::kDefaultServicePassword, server::web::kDefaultServiceUser}),
         false},
        {"empty", envelope("GetShareInfo", kShareParams, {"", ""}), false},
        {"no header",
         "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><GetShareInfo>"
         "<kindid>130</kindid></GetShareInfo></soap:Body></soap:Envelope>",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        webtest::SoapReply reply = stack.post("/soap", c.body);
        if (c.accepted) {
            EXPECT_EQ(reply.status, 200);
            EXPECT_TRUE(webtest::resultText(reply.body));
        } else {
            // Refused credentials are reported as a SOAP fault with status 500, not as an HTTP
            // 401, and the fault blames the client.
            EXPECT_EQ(reply.status, 500);
            EXPECT_EQ(faultCode(reply.body), "soap:Client");
        }
        // Checked for both outcomes: a fault must be served as XML just like a result.
        EXPECT_EQ(reply.contentType, "text/xml; charset=utf-8");
    }
}

TEST(WebSoap, CredentialsAreSettings) {
    // Declared before the stack so that the directory outlives the server that works in it.
    testsupport::TempDir data;
    server::web::WebSettings settings = webtest::testSettings(data.path());
    settings.serviceUser = "otheruser1";
    settings.servicePassword = "another-secret!";
    WebStack stack(settings);
    // The default pair must stop working once other credentials are set; it is replaced, not kept
    // as a second way in.
    EXPECT_EQ(stack.post("/soap", envelope("GetShareInfo", kShareParams)).status, 500);
    webtest::SoapReply reply = stack.post("/soap", envelope("GetShareInfo", kShareParams, {"otheruser1", "another-secret!"}));
    EXPECT_EQ(reply.status, 200);
}

TEST(WebSoap, BadRequestsGetAFaultWithStatus500AndTheServiceKeepsServing) {
    WebStack stack;
    struct Case {
        const char* name;
        std::string path;
        std::string body;
        const char* code;
    };
    // The garbage body begins with a zero byte, so its length of 6 is given explicitly; without it
    // the string would end up empty. The SOAP 1.2 envelope has no credentials either, yet it must
    // get VersionMismatch and not the Client fault of a missing header, so the version has to be
    // judged first. Two cases send a method to the other address, as each address answers only its
    // own methods.
    const Case cases[] = {
        {"garbage", "/soap", std::string("\x00\xff<<>>", 6), "soap:Client"},
        {"truncated", "/soap", envelope("GetShareInfo", kShareParams).substr(0, 120), "soap:Client"},
        {"SOAP 1.2",
         "/soap",
         "<e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Body><GetBindMode/></e:Body></e:Envelope>",
         "soap:VersionMismatch"},
        {"unknown method", "/soap", envelope("DropAllTables", {}), "soap:Client"},
        {"payment method at the service URL", "/soap", envelope("new_RequestProducts", {{"typeid", "1301"}, {"release", "2"}}),
         "soap:Client"},
        {"service method at the payment URL", "/pay", envelope("GetBindMode", {}), "soap:Client"},
        {"missing parameter", "/soap", envelope("GetRecordQERoomGameList", {{"UserID", "1"}}), "soap:Client"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        webtest::SoapReply reply = stack.post(c.path, c.body);
        EXPECT_EQ(reply.status, 500);
        EXPECT_EQ(faultCode(reply.body), c.code);
    }
    // Asked of the same stack after all the bad requests, so a crash or a stuck connection caused
    // by any of them shows up here.
    EXPECT_EQ(stack.callJson("GetBindMode", {}).retcode(), 1);
}

TEST(WebSoap, BodiesOverOneMegabyteAreRefusedUnread) {
    WebStack stack;
    const size_t limit = 1 << 20;
    // The padding alone is exactly 1048576 bytes, so whatever the envelope adds around it pushes
    // the body over the limit.
    std::string padding(limit, 'x');
    std::string oversized = envelope("GetShareInfo", {{"kindid", padding}});
    ASSERT_GT(oversized.size(), limit);
    webtest::SoapReply refused = stack.post("/soap", oversized);
    EXPECT_EQ(refused.status, 413);

    // Just under the limit is parsed and answered (an unknown kind).
    std::string fitting = envelope("GetShareInfo", {{"kindid", ""}});
    // The envelope with an empty value gives the size of everything around it. Filling up with
    // limit minus that size minus 16 digits makes a body of 1048560 bytes, and digits need no
    // escaping that could lengthen it.
    std::string large = envelope("GetShareInfo", {{"kindid", std::string(limit - fitting.size() - 16, '9')}});
    ASSERT_LT(large.size(), limit);
    webtest::Json answer(webtest::resultText(stack.post("/soap", large).body).value_or(""));
    ASSERT_TRUE(answer.ok());
    // Code 0 inside a normal result shows that the body was parsed and reached the method; a
    // refusal for size would have left no result to read.
    EXPECT_EQ(answer.retcode(), 0);

    // Without a length up front the body is counted as it arrives.
    httplib::Result chunked = stack.http->Post(
        "/soap",
        [&](size_t offset, httplib::DataSink& sink) {
            // The offset is the number of bytes already handed over, so each call sends the next
            // piece of at most 65536 bytes. More than 16 pieces are needed for the whole body, and
            // done() then ends it. Returning true asks the client to continue.
            if (offset < oversized.size()) {
                sink.write(oversized.data() + offset, std::min<size_t>(65536, oversized.size() - offset));
            } else {
                sink.done();
            }
            return true;
        },
        "text/xml; charset=utf-8");
    ASSERT_TRUE(chunked);
    EXPECT_EQ(chunked->status, 413);
    EXPECT_EQ(stack.callJson("GetBindMode", {}).retcode(), 1);
}

TEST(WebSoap, TheWsdlDescribesEveryMethodOfItsAddress) {
    WebStack stack;
    const std::string base = stack.web->baseUrl();
    // Both addresses go through the same checks, each against the method table of its own
    // endpoint.
    for (auto [path, endpoint] : {std::pair{"/soap", server::web::Endpoint::Service},
                                  std::pair{"/pay", server::web::Endpoint::Payment}}) {
        SCOPED_TRACE(path);
        httplib::Result result = stack.http->Get((std::string(path) + "?wsdl").c_str());
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 200);
        // The document owns every element and attribute text read below, so it has to live as long
        // as those pointers; the names are copied into strings.
        tinyxml2::XMLDocument doc;
        ASSERT_EQ(doc.Parse(result->body.c_str()), tinyxml2::XML_SUCCESS);
        const tinyxml2::XMLElement* definitions = doc.RootElement();
        ASSERT_STREQ(definitions->Name(), "wsdl:definitions");
        EXPECT_STREQ(definitions->Attribute("targetNamespace"), server::web::kDefaultNamespace);

        const tinyxml2::XMLElement* schema = definitions->FirstChildElement("wsdl:types")->FirstChildElement("s:schema");
        // Requests and responses share this map, since the schema lists both as elements: a method
        // has one entry under its name and another with Response added.
        std::map<std::string, std::vector<std::string>> described;
        for (const tinyxml2::XMLElement* element = schema->FirstChildElement("s:element"); element != nullptr;
             element = element->NextSiblingElement("s:element")) {
            std::vector<std::string>& params = described[element->Attribute("name")];
            const tinyxml2::XMLElement* sequence =
                element->FirstChildElement("s:complexType")->FirstChildElement("s:sequence");
            for (const tinyxml2::XMLElement* param = sequence->FirstChildElement("s:element"); param != nullptr;
                 param = param->NextSiblingElement("s:element")) {
                EXPECT_STREQ(param->Attribute("type"), "s:string");
                // Parameters are collected in document order, so the comparison with the method
                // table below checks their order as well as their names.
                params.push_back(param->Attribute("name"));
            }
        }
        std::set<std::string> operations;
        const tinyxml2::XMLElement* binding = definitions->FirstChildElement("wsdl:binding");
        for (const tinyxml2::XMLElement* op = binding->FirstChildElement("wsdl:operation"); op != nullptr;
             op = op->NextSiblingElement("wsdl:operation")) {
            operations.insert(op->Attribute("name"));
            // The action is the namespace joined directly to the method name; no separator is
            // inserted, so the namespace must bring its own.
            EXPECT_EQ(std::string(op->FirstChildElement("soap:operation")->Attribute("soapAction")),
                      std::string(server::web::kDefaultNamespace) + op->Attribute("name"));
        }
        std::vector<const server::web::MethodSpec*> methods = server::web::methodsOf(endpoint);
        // Equal counts, together with finding each method by name below, mean that the binding
        // offers no operation beyond the table.
        EXPECT_EQ(operations.size(), methods.size());
        for (const server::web::MethodSpec* method : methods) {
            SCOPED_TRACE(method->name);
            EXPECT_EQ(operations.count(method->name), 1u);
            EXPECT_EQ(described[method->name], std::vector<std::string>(method->params.begin(), method->params.end()));
            // Each response is described with a single string element, named after the method with
            // Result added.
            EXPECT_EQ(described[std::string(method->name) + "Response"],
                      std::vector<std::string>{std::string(method->name) + "Result"});
        }
        const tinyxml2::XMLElement* address = definitions->FirstChildElement("wsdl:service")
                                                  ->FirstChildElement("wsdl:port")
                                                  ->FirstChildElement("soap:address");
        // The address must name the host and port this server really listens on, because clients
        // send their calls to the location given here.
        EXPECT_EQ(std::string(address->Attribute("location")), base + path);
    }
    // Only the wsdl query is answered to a GET; the bare address gives 404.
    httplib::Result plain = stack.http->Get("/soap");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->status, 404);
}

TEST(WebSoap, ValuesWithMarkupCharactersArriveAsTyped) {
    WebStack stack;
    // A code holding markup reaches the method as text: it names no account and breaks nothing.
    webtest::Json json = stack.callJson("UserLoginWithWX", {{"kindid", "130"}, {"siteid", "0"}, {"Code", "a<b>&'\""}});
    ASSERT_EQ(json.retcode(), 1);
    uint32_t userId = static_cast<uint32_t>(webtest::Json::intOf(json.root(), "UserID"));
    // Looked up with the raw text: had the code been stored still escaped, or cut at a markup
    // character, this would not find the user id from the reply.
    EXPECT_EQ(stack.db->accounts().userForWeChatCode("a<b>&'\""), userId);
}
