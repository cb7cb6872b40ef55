// The web service as an independent SOAP stack sees it: the npm package "soap" loads the WSDL,
// describes the methods from it and calls them with the credential header.
#include <gtest/gtest.h>

#include "server/web/ServiceMethods.h"
#include "tests/server/WebTestSupport.h"

using webtest::Json;

namespace {

// Wraps text as one single-quoted shell word. A quote inside closes the word, adds an escaped
// quote and opens it again, so it's becomes 'it'\''s'. Empty text becomes '', which keeps its
// place among the script's positional arguments.
std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

// What the script reported: the parameter names of each method in WSDL order, and either a result
// or a fault. An unset result means that no result text came back.
struct NodeCall {
    std::map<std::string, std::vector<std::string>> operations;
    std::optional<std::string> result;
    std::string fault;
};

// Failures are reported with EXPECT and an early return, because a fatal ASSERT can't be used in a
// function that returns a value. The caller then sees a call without a result.
NodeCall callThroughNode(const std::filesystem::path& modules, const std::string& wsdl, const std::string& method,
                         const std::string& args, const webtest::Credentials& credentials) {
    // Error output is merged into the lines, so a warning or stack trace from node breaks the
    // one-line expectation and appears in the failure text.
    testsupport::CommandRun run = testsupport::runCommand(
        "NODE_PATH=" + quoted(modules.string()) + " node " +
        quoted((testsupport::sourceDir() / "tests" / "server" / "npm" / "soap-call.js").string()) + " " + quoted(wsdl) + " " + quoted(method) + " " +
        quoted(args) + " " + quoted(credentials.user) + " " + quoted(credentials.password) + " " +
        quoted(server::web::kDefaultNamespace) + " 2>&1");
    NodeCall call;
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.lines.size(), 1u);
    if (run.lines.empty()) {
        return call;
    }
    rapidjson::Document doc;
    doc.Parse(run.lines.back().c_str());
    EXPECT_TRUE(doc.IsObject()) << run.lines.back();
    if (!doc.IsObject()) {
        return call;
    }
    EXPECT_FALSE(doc.HasMember("error")) << run.lines.back();
    if (doc.HasMember("operations") && doc["operations"].IsObject()) {
        for (auto op = doc["operations"].MemberBegin(); op != doc["operations"].MemberEnd(); ++op) {
            // Indexing creates the entry, so a method without parameters is recorded with an empty
            // list.
            std::vector<std::string>& params = call.operations[op->name.GetString()];
            for (const rapidjson::Value& param : op->value.GetArray()) {
                params.push_back(param.GetString());
            }
        }
    }
    if (doc.HasMember("result") && doc["result"].IsString()) {
        call.result = doc["result"].GetString();
    }
    if (doc.HasMember("fault") && doc["fault"].IsString()) {
        call.fault = doc["fault"].GetString();
    }
    return call;
}

}  // namespace

TEST(WebNpmSoap, AnIndependentSoapStackLoadsTheWsdlAndCallsTheService) {
    const std::filesystem::path modules = testsupport::npmModules();
    // Without the npm modules the test is skipped rather than failed.
    if (modules.empty()) GTEST_SKIP() << testsupport::kNpmMissing;
    webtest::WebStack stack;
    const std::string base = stack.web->baseUrl();

    // The description it reads from the WSDL is the method table.
    NodeCall share = callThroughNode(modules, base + "/soap?wsdl", "GetShareInfo", "{\"kindid\":\"1301\"}", {});
    for (const server::web::MethodSpec* method : server::web::methodsOf(server::web::Endpoint::Service)) {
        SCOPED_TRACE(method->name);
        // Checked before the lookup on the next line, which would otherwise create an empty entry
        // and hide a missing method that takes no parameters.
        ASSERT_EQ(share.operations.count(method->name), 1u);
        EXPECT_EQ(share.operations[method->name], std::vector<std::string>(method->params.begin(), method->params.end()));
    }
    ASSERT_TRUE(share.result) << share.fault;
    Json shareJson(*share.result);
    ASSERT_TRUE(shareJson.ok());
    EXPECT_EQ(shareJson.retcode(), 1);
    EXPECT_FALSE(Json::textOf(shareJson.root(), "title").empty());

    // The ampersand and angle brackets must be escaped in the XML and restored by the service;
    // finding the account under the literal code proves both halves.
    NodeCall login = callThroughNode(modules, base + "/soap?wsdl", "UserLoginWithWX",
                                     "{\"kindid\":\"130\",\"siteid\":\"0\",\"Code\":\"node & <friends>\"}", {});
    ASSERT_TRUE(login.result) << login.fault;
    Json loginJson(*login.result);
    EXPECT_EQ(loginJson.retcode(), 1);
    EXPECT_EQ(stack.db->accounts().userForWeChatCode("node & <friends>"),
              static_cast<uint32_t>(Json::intOf(loginJson.root(), "UserID")));

    NodeCall offers = callThroughNode(modules, base + "/pay?wsdl", "new_RequestProducts",
                                      "{\"typeid\":\"1301\",\"release\":\"2\"}", {});
    ASSERT_TRUE(offers.result) << offers.fault;
    EXPECT_EQ(Json(*offers.result).retcode(), 1);
    // Compares only the number of methods, while the loop above matched names and parameters for
    // the other endpoint.
    EXPECT_EQ(offers.operations.size(), server::web::methodsOf(server::web::Endpoint::Payment).size());

    // A wrong credential must come back as a SOAP fault; an "error" member in the script's output
    // would already fail inside callThroughNode.
    NodeCall refused =
        callThroughNode(modules, base + "/soap?wsdl", "GetBindMode", "{}", {"tavuansoap", "not-the-password"});
    EXPECT_FALSE(refused.result);
    EXPECT_EQ(refused.fault, "soap:Client");
}
