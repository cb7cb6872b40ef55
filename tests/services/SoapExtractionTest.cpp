/*
 * Covers the step from a SOAP response to the JSON text inside it, and what the method parsers do
 * when that text is unusable. The extraction goes by position: from the body to its first element,
 * to that element's first child, and to the text at the start of it. Whatever breaks this path
 * yields an empty string, which every parser in the method table must in turn answer with null.
 */
#include <gtest/gtest.h>

#include "services/MallMethodTable.h"
#include "services/MallNetResultParser.h"
#include "tests/services/ServiceTestSupport.h"

namespace {

const char* const kEnvelopeOpen =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
    "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">";

// Declares the soap prefix once for all cases, so each one spells out only what lies inside the
// envelope.
std::string envelope(const std::string& inner) { return kEnvelopeOpen + inner + "</soap:Envelope>"; }

TEST(SoapExtraction, ResultTextOfTheResponse) {
    struct Case {
        const char* what;
        std::string response;
        std::string text;
    };
    // R and RR are arbitrary names, which shows that the lookup does not depend on what the
    // elements are called. Entities and CDATA arrive as plain characters, so &#x4E2D; becomes 中. A
    // comment splits the text into two nodes, and of "one" and "two" only the first is returned.
    const Case cases[] = {
        {"plain answer", servicetest::soapResponse("GetShareInfo", "{\"Retcode\":1}"), "{\"Retcode\":1}"},
        {"entities are resolved",
         envelope("<soap:Body><R><RR>{&quot;a&quot;:&quot;&lt;&amp;&gt;&#x4E2D;&quot;}</RR></R></soap:Body>"),
         "{\"a\":\"<&>中\"}"},
        {"whitespace is kept", envelope("<soap:Body><R><RR>  {}\n</RR></R></soap:Body>"), "  {}\n"},
        {"CDATA is text", envelope("<soap:Body><R><RR><![CDATA[{\"x\":\"<y>\"}]]></RR></R></soap:Body>"),
         "{\"x\":\"<y>\"}"},
        {"a header before the body is passed over",
         envelope("<soap:Header><H>1</H></soap:Header><soap:Body><R><RR>ok</RR></R></soap:Body>"), "ok"},
        {"only the first text node", envelope("<soap:Body><R><RR>one<!--c-->two</RR></R></soap:Body>"), "one"},
        {"empty result element", envelope("<soap:Body><R><RR></RR></R></soap:Body>"), ""},
        {"self-closed result element", envelope("<soap:Body><R><RR/></R></soap:Body>"), ""},
        {"result holds an element first", envelope("<soap:Body><R><RR><b>x</b></RR></R></soap:Body>"), ""},
        {"no result element", envelope("<soap:Body><R/></soap:Body>"), ""},
        {"no method response", envelope("<soap:Body/>"), ""},
        {"no body", envelope(""), ""},
        {"a fault", envelope("<soap:Body><soap:Fault><faultcode>soap:Server</faultcode>"
                             "<faultstring>x</faultstring></soap:Fault></soap:Body>"), ""},
        {"not XML", "{\"Retcode\":1}", ""},
        {"truncated XML", envelope("<soap:Body><R><RR>{}</RR>"), ""},
        {"empty response", "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(MallNetResultParser::parse(c.response), c.text) << c.what;
}

TEST(SoapExtraction, ParseErrorsAndMissingTextAreLogged) {
    testsupport::LogCapture log;
    // The element is never closed, so this fails in the XML parser. The second input is well
    // formed and fails later, for lack of text, which has its own log message.
    MallNetResultParser::parse("<a>");
    EXPECT_TRUE(log.contains("tinyxml2 parse error code:"));
    MallNetResultParser::parse(envelope("<soap:Body><R><RR/></R></soap:Body>"));
    EXPECT_TRUE(log.contains("tinyxml2 could not find text node"));
}

// An empty result text (what every failed extraction yields) is no usable data for any method.
TEST(SoapExtraction, EveryParserReturnsNullForAnEmptyResult) {
    // Walking the table means that a newly added method is held to this rule without a change
    // here.
    for (const MallMethod& method : mallMethods()) {
        EXPECT_EQ(method.parser(""), nullptr) << method.name;
        // The array is valid JSON, so this covers the check for an object rather than a syntax
        // error.
        EXPECT_EQ(method.parser("[1,2]"), nullptr) << method.name << " (not an object)";
    }
}

}  // namespace
