/*
 * Checks the SOAP text layer in both directions. Request envelopes are built as strings, passed to
 * parseSoapRequest, and the result is compared either with the expected method, parameters and
 * credentials or with the expected refusal. Responses and faults go the other way: the server
 * functions write them and the tests read them back. Table-driven tests name the current row with
 * SCOPED_TRACE, so a failure shows which envelope caused it. The tests share only constants and
 * string builders, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "server/web/SoapEnvelope.h"
#include "tests/server/WebTestSupport.h"

using server::web::parseSoapRequest;
using server::web::SoapParseError;
using server::web::SoapRequest;

namespace {

// The one envelope namespace the parser takes. Another namespace on an Envelope root, or none, is
// reported as a version mismatch.
const char* const kSoap11 = "http://schemas.xmlsoap.org/soap/envelope/";

// Builds an envelope around raw XML. Header and body are inserted as they are, so callers must
// escape text themselves. An empty header leaves out the Header element altogether. For example,
// wrap("soap", "", "<M/>") gives a soap:Envelope that holds just a soap:Body with M inside.
std::string wrap(const std::string& prefix, const std::string& header, const std::string& body,
                 const std::string& ns = kSoap11) {
    // The colon is part of p, so the same concatenation serves prefixed names and, with p empty,
    // names in the default namespace.
    std::string p = prefix.empty() ? "" : prefix + ":";
    std::string decl = prefix.empty() ? "xmlns=\"" + ns + "\"" : "xmlns:" + prefix + "=\"" + ns + "\"";
    return "<" + p + "Envelope " + decl + ">" + (header.empty() ? "" : "<" + p + "Header>" + header + "</" + p + "Header>") +
           "<" + p + "Body>" + body + "</" + p + "Body></" + p + "Envelope>";
}

// Elements nested deeper than any request needs.
std::string nested(int depth) {
    // Opening and closing tags grow side by side and are joined at the end: depth 2 gives
    // "<a><a></a></a>".
    std::string open;
    std::string close;
    for (int i = 0; i < depth; ++i) {
        open += "<a>";
        close += "</a>";
    }
    return open + close;
}

// The password is written escaped and must be read back as "p&w". The header declares its own
// namespace and uses no SOAP prefix, so it fits an envelope with any prefix.
const std::string kHeader =
    "<CustomSOAPHeader xmlns=\"urn:x\"><name>u</name><password>p&amp;w</password><key/></CustomSOAPHeader>";

}  // namespace

TEST(SoapEnvelope, ReadsTheMethodItsParametersInOrderAndTheCredentials) {
    struct Case {
        const char* name;
        std::string text;
    };
    // Three spellings of one request that must parse to the same result. They differ in prefix, in
    // where namespaces are declared and in how PWD is escaped. In the last row the value is a
    // CDATA section followed by plain text, and both pieces must be joined into p<&>'". The spaces
    // around 12 belong to the value and must survive.
    const Case cases[] = {
        {"client style", webtest::envelope("GetRecordQERoomOutDate",
                                           {{"UserID", "7"}, {"PWD", "p<&>'\""}, {"GameNum", " 12 "}},
                                           {"u", "p&w"})},
        {"other prefix", wrap("env", kHeader,
                              "<m:GetRecordQERoomOutDate xmlns:m=\"urn:x\"><m:UserID>7</m:UserID><m:PWD>p&lt;&amp;&gt;'\"</m:PWD>"
                              "<m:GameNum> 12 </m:GameNum></m:GetRecordQERoomOutDate>")},
        {"default namespace, CDATA", wrap("", kHeader,
                                          "<GetRecordQERoomOutDate><UserID>7</UserID><PWD><![CDATA[p<&>]]>'\"</PWD>"
                                          "<GameNum> 12 </GameNum></GetRecordQERoomOutDate>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoapParseError error;
        std::optional<SoapRequest> request = parseSoapRequest(c.text, &error);
        ASSERT_TRUE(request) << error.text;
        EXPECT_EQ(request->method, "GetRecordQERoomOutDate");
        std::vector<std::pair<std::string, std::string>> expected = {
            {"UserID", "7"}, {"PWD", "p<&>'\""}, {"GameNum", " 12 "}};
        // Comparing whole vectors checks the order of the parameters as well as their names and
        // values.
        EXPECT_EQ(request->params, expected);
        EXPECT_TRUE(request->hasCredentials);
        EXPECT_EQ(request->user, "u");
        EXPECT_EQ(request->password, "p&w");
        ASSERT_NE(request->param("GameNum"), nullptr);
        EXPECT_EQ(request->param("Missing"), nullptr);
    }
}

TEST(SoapEnvelope, AMethodWithoutParametersOrHeaderIsStillARequest) {
    // The error pointer may be null. The line break inside GetBindMode is only whitespace and must
    // not count as a parameter.
    std::optional<SoapRequest> request = parseSoapRequest(wrap("soap", "", "<GetBindMode xmlns=\"urn:x\">\n</GetBindMode>"), nullptr);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "GetBindMode");
    EXPECT_TRUE(request->params.empty());
    EXPECT_FALSE(request->hasCredentials);
}

TEST(SoapEnvelope, RefusesWhatIsNotAnEnvelopeItUnderstands) {
    struct Case {
        const char* name;
        std::string text;
        bool versionMismatch;
    };
    // The mismatch flag is set only when the root is an Envelope in the wrong namespace or in
    // none. A differently named root is a plain error even in the right namespace, as the "other
    // root" row shows.
    const Case cases[] = {
        {"empty", "", false},
        {"not XML", "{\"Retcode\":1}", false},
        {"unclosed", "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>", false},
        {"other root", "<Envelopes xmlns=\"http://schemas.xmlsoap.org/soap/envelope/\"><Body><M/></Body></Envelopes>", false},
        {"SOAP 1.2", wrap("soap", "", "<M/>", "http://www.w3.org/2003/05/soap-envelope"), true},
        {"no namespace", "<Envelope><Body><M/></Body></Envelope>", true},
        {"no body", "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"/>", false},
        {"empty body", wrap("soap", "", ""), false},
        {"parameter twice", wrap("soap", "", "<M><a>1</a><a>2</a></M>"), false},
        {"parameter with elements", wrap("soap", "", "<M><a>1<b/>2</a></M>"), false},
        {"credentials with elements", wrap("soap", "<CustomSOAPHeader><name><x/></name><password/></CustomSOAPHeader>", "<M/>"),
         false},
        {"too deep", wrap("soap", "", nested(150)), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoapParseError error;
        EXPECT_FALSE(parseSoapRequest(c.text, &error));
        // Each refusal has to explain itself, whichever kind it is.
        EXPECT_FALSE(error.text.empty());
        EXPECT_EQ(error.versionMismatch, c.versionMismatch);
    }
}

TEST(SoapEnvelope, AResponseCarriesTheTextBackUnchangedAsTheClientExtractsIt) {
    // These texts break under careless escaping: "]]>" ends a CDATA section and may not stand bare
    // in XML text, and an XML parser turns a raw "\r\n" or "\r" into "\n". Carriage returns
    // therefore have to be written in a form that survives parsing.
    const std::string texts[] = {"{\"Retcode\":1,\"Messagee\":\"<&>\\\"'\"}", "中文 ]]> text", " spaced \r\n lines \r"};
    for (const std::string& text : texts) {
        std::string response = server::web::soapResponse("GetShareInfo", "http://tavuan.local/", text);
        EXPECT_EQ(webtest::resultText(response), text);
        EXPECT_NE(response.find("<GetShareInfoResponse xmlns=\"http://tavuan.local/\"><GetShareInfoResult>"),
                  std::string::npos);
    }
}

TEST(SoapEnvelope, FaultsNameTheirCodeAndEscapeTheirText) {
    // The hex escape ends at "m", which is no hex digit, so this is the control character 1
    // followed by "more". XML 1.0 cannot carry that character even as a reference, so the fault
    // drops it and the text reads "& more".
    std::string fault = server::web::soapFault("soap:Client", "bad <input> & \x01more");
    EXPECT_EQ(webtest::faultCode(fault), "soap:Client");
    tinyxml2::XMLDocument doc;
    ASSERT_EQ(doc.Parse(fault.c_str()), tinyxml2::XML_SUCCESS);
    // tinyxml2 does not resolve namespaces, so the lookup needs the names with the prefix exactly
    // as written.
    const tinyxml2::XMLElement* text =
        doc.RootElement()->FirstChildElement("soap:Body")->FirstChildElement("soap:Fault")->FirstChildElement("faultstring");
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->GetText(), "bad <input> & more");
}

TEST(SoapEnvelope, EnvelopesWithMoreItemsThanAnyMethodTakesAreRefusedBeforeTheyAreParsed) {
    const server::web::EnvelopeLimits limits = server::web::envelopeLimitsFor(9);
    // Parameters get distinct names, p0, p1 and so on, so a refusal cannot come from the rule
    // against repeated parameters.
    auto method = [](int params, const std::string& attributes = "") {
        std::string body = "<M xmlns=\"urn:x\"" + attributes + ">";
        for (int i = 0; i < params; ++i) {
            body += "<p" + std::to_string(i) + ">v</p" + std::to_string(i) + ">";
        }
        return body + "</M>";
    };
    auto repeated = [](const std::string& item, int times) {
        std::string out;
        for (int i = 0; i < times; ++i) out += item;
        return out;
    };
    std::string manyAttributes;
    // Each attribute starts with a space so that it can follow the xmlns attribute directly. The
    // names differ because XML forbids repeating an attribute in one element.
    for (int i = 0; i < 60000; ++i) manyAttributes += " a" + std::to_string(i) + "=\"1\"";
    struct Case {
        const char* name;
        std::string text;
        const char* reason;  // null: accepted
    };
    // Ten parameters still fit the element limit and fail on the parameter count, while 50,000
    // already fail on elements. Comments, CDATA sections and processing instructions count towards
    // the element limit too, so they cannot be used to pile up nodes.
    const Case cases[] = {
        {"the client's envelope with nine parameters", wrap("soap", kHeader, method(9)), nullptr},
        {"ten parameters", wrap("soap", kHeader, method(10)), "more parameters"},
        {"50,000 parameters", wrap("soap", kHeader, method(50000)), "more elements"},
        {"60,000 attributes", wrap("soap", kHeader, method(1, manyAttributes)), "more attributes"},
        {"100,000 comments", wrap("soap", kHeader, method(1) + repeated("<!---->", 100000)), "more elements"},
        {"CDATA sections in a value", wrap("soap", kHeader, "<M><a>" + repeated("<![CDATA[x]]>", 1000) + "</a></M>"),
         "more elements"},
        {"processing instructions", repeated("<?x?>", 1000) + wrap("soap", kHeader, method(1)), "more elements"},
        {"a markup character inside an attribute value still counts the rest",
         wrap("soap", kHeader, "<M a=\"<b>\">" + repeated("<c/>", 100) + "</M>"), "more elements"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoapParseError error;
        std::optional<SoapRequest> request = parseSoapRequest(c.text, &error, limits);
        if (c.reason == nullptr) {
            ASSERT_TRUE(request) << error.text;
            EXPECT_EQ(request->params.size(), 9u);
        } else {
            EXPECT_FALSE(request);
            // The reason matters, not just the refusal: the repeated c elements, for instance,
            // would also break the rule against duplicate parameters.
            EXPECT_NE(error.text.find(c.reason), std::string::npos) << error.text;
        }
    }
}
