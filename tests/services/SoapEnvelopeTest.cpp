/*
 * Checks the text of the SOAP requests: the header block with the credentials, the body block with
 * the method and its parameters, and the envelope that joins them. Most cases compare exact
 * strings, line feeds included, while one parses the envelope again to see that a value survives
 * the trip. The last test follows the header into the log, where the credentials have to be masked
 * although the returned text carries them in full.
 */
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include "services/MallNetModule.h"
#include "services/MallSoapHelper.h"
#include "tests/support/TestSupport.h"

namespace {

// The tests only build text from this configuration and issue no request, so nothing has to listen
// at these addresses. Only the namespace varies between them.
MallServiceConfig testConfig(const std::string& nameSpace) {
    return {"http://127.0.0.1:1/soap", "http://127.0.0.1:1/pay", nameSpace, {"svcuser123", "svcpassword0123"}};
}

TEST(SoapEnvelope, MatchesTheFixtureByteForByte) {
    MallNetModule module(testConfig("http://tavuan.local/"));
    const std::string method = "GetRecordQERoomOutDateByShareCode";
    // The share code holds all five characters for which XML predefines entities, so a change in
    // how any of them is written breaks the comparison with the fixture.
    const MallParamList params = {{"UserID", "1001"}, {"PWD", "0123abcd"}, {"ShareCode", "a&b<c>\"d'e"}};
    const std::string envelope =
        MallSoapHelper::soapMessage(module.getCustomSoapHead(method), params, method, module.getNamespace());
    EXPECT_EQ(envelope,
              testsupport::readFile(testsupport::sourceDir() / "tests/services/fixtures/envelope_share_code.xml"));
}

TEST(SoapEnvelope, BlocksForEdgeCases) {
    struct Case {
        const char* what;
        MallParamList params;
        const char* nameSpace;
        const char* body;
    };
    const Case cases[] = {
        {"no parameters: opening tag, line feed, closing tag", {}, "http://tavuan.local/",
         "<soap:Body>\n<GetBindMode xmlns=\"http://tavuan.local/\">\n</GetBindMode>\n</soap:Body>"},
        {"empty namespace: the default one", {{"kindid", "130"}}, "",
         "<soap:Body>\n<GetBindMode xmlns=\"http://tempuri.org/\">\n<kindid>130</kindid>\n</GetBindMode>\n</soap:Body>"},
        {"parameters in list order", {{"b", "2"}, {"a", "1"}}, "urn:x",
         "<soap:Body>\n<GetBindMode xmlns=\"urn:x\">\n<b>2</b>\n<a>1</a>\n</GetBindMode>\n</soap:Body>"},
        {"an empty value", {{"codeid", ""}}, "urn:x",
         "<soap:Body>\n<GetBindMode xmlns=\"urn:x\">\n<codeid></codeid>\n</GetBindMode>\n</soap:Body>"},
    };
    for (const Case& c : cases) {
        // Parameters must keep the order of the list, so "b" stays ahead of "a", and an empty
        // value still gets its element.
        EXPECT_EQ(MallSoapHelper::soapBody(c.params, "GetBindMode", c.nameSpace), c.body) << c.what;
    }
    // The header falls back to the same default namespace as the body when it is given an empty
    // one.
    EXPECT_EQ(MallSoapHelper::customSoapHead({{"name", "n"}}, ""),
              "<soap:Header>\n<CustomSOAPHeader xmlns=\"http://tempuri.org/\">\n<name>n</name>\n"
              "</CustomSOAPHeader>\n</soap:Header>");
}

TEST(SoapEnvelope, ValuesTypedByUsersKeepTheDocumentStructure) {
    // Inserted unescaped, this value would close its own element and add a sibling named Injected,
    // and the XML would still be well formed. That is why the test inspects the parsed tree and
    // not just the parse result.
    const std::string hostile = "</ShareCode><Injected>1</Injected><ShareCode>";
    const std::string envelope = MallSoapHelper::soapMessage(
        MallSoapHelper::customSoapHead({}, "urn:x"), {{"ShareCode", hostile}}, "M", "urn:x");
    tinyxml2::XMLDocument document;
    ASSERT_EQ(document.Parse(envelope.c_str()), tinyxml2::XML_SUCCESS);
    // tinyxml2 does not resolve namespaces, so the element is looked up by its literal name,
    // prefix included.
    const auto* method = document.RootElement()->FirstChildElement("soap:Body")->FirstChildElement("M");
    ASSERT_NE(method, nullptr);
    EXPECT_EQ(method->FirstChildElement("Injected"), nullptr);
    ASSERT_NE(method->FirstChildElement("ShareCode"), nullptr);
    EXPECT_EQ(std::string(method->FirstChildElement("ShareCode")->GetText()), hostile);
}

TEST(SoapEnvelope, TheHeaderIsLoggedWithTheCredentialsMasked) {
    // Capturing has to begin before the header is built, since building it is what writes the log
    // lines.
    testsupport::LogCapture log(engine::LogLevel::Debug);
    MallNetModule module(testConfig("urn:x"));
    const std::string header = module.getCustomSoapHead("GetBindMode");
    EXPECT_NE(header.find("<name>svcuser123</name>"), std::string::npos);
    EXPECT_NE(header.find("<password>svcpassword0123</password>"), std::string::npos);
    // The mask is as long as the value: 10 asterisks for "svcuser123" and 15 for
    // "svcpassword0123".
    EXPECT_TRUE(log.contains("<name>**********</name>"));
    EXPECT_TRUE(log.contains("<password>***************</password>"));
    // Finding the masked form is not enough, as another line could still carry the plain value, so
    // every captured line is searched.
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find("svcuser123"), std::string::npos) << line;
        EXPECT_EQ(line.find("svcpassword0123"), std::string::npos) << line;
    }
}

}  // namespace
