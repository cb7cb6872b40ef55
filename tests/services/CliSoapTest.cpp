/*
 * Runs the command-line program's soap command as a child process and checks its exit code and
 * printed lines. A loopback HTTP peer plays the service, and a configuration file written into a
 * temporary folder points the program at it. The exit code tells the outcomes apart: 0 for a
 * printed dictionary, 1 for a call that failed, 2 for wrong usage.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/services/ServiceTestSupport.h"

namespace {

// A service that answers the record list with a nested entry and refuses everything else.
void recordService(const httplib::Request& request, httplib::Response& response) {
    // The action is the namespace followed by the method name, so it matches only while the
    // configuration below sets the same DefaultNamespace.
    if (request.get_header_value("SOAPAction") != "http://tavuan.local/GetRecordQERoomGameList") {
        response.status = 500;
        return;
    }
    response.set_content(servicetest::soapResponse("GetRecordQERoomGameList",
                                                   R"({"Retcode":1,"Messagee":"ok \"quoted\"","list":[{"GameNum":"7","RoomNum":5}]})"),
                         "text/xml");
}

TEST(CliSoap, PrintsTheDictionaryOrAnError) {
    servicetest::LoopbackPeer peer(recordService);
    testsupport::TempDir data;
    const auto config = data / "GameCfg.xml";
    // The address is known only once the peer is running, so the configuration is written
    // afterwards.
    testsupport::writeFile(config, "<GameCfg><Android_Url>" + peer.url("/soap") +
                                       "</Android_Url><DefaultNamespace>http://tavuan.local/</DefaultNamespace></GameCfg>");
    const std::string cli =
        testsupport::cliPath().string() + " --config " + config.string() + " --data " + data.str() + " soap ";
    struct Case {
        const char* args;
        int exitCode;
        std::string output;  // the one line on standard output
    };
    // In the first row the list turns into cellCount plus one scoreList_ entry per element, with
    // the nested value types kept. GetBindMode and GetNotice reach the peer's status 500 branch.
    // The rows with code 2 have a missing, surplus or malformed parameter, an unknown method or no
    // method, and print nothing on standard output.
    const Case cases[] = {
        {"GetRecordQERoomGameList UserID=1 PWD=secret", 0,
         R"({"Messagee":"ok \"quoted\"","Retcode":1,"cellCount":1,"scoreList_0":{"GameNum":"7","RoomNum":5}})"},
        {"GetBindMode", 1, R"({"error":"GetBindMode: the call failed or brought no usable data"})"},
        {"GetNotice UserId=1", 1,
         R"json({"error":"GetNotice: the call failed or brought no usable data (the client never calls this )json"
         R"json(method; the local server does not answer it)"})json"},
        {"GetRecordQERoomGameList UserID=1", 2, ""},
        {"GetRecordQERoomGameList UserID=1 PWD=x Extra=1", 2, ""},
        {"GetRecordQERoomGameList UserID", 2, ""},
        {"NoSuchMethod", 2, ""},
        {"", 2, ""},
    };
    for (const Case& c : cases) {
        // Standard error is dropped so that the lines compared are those of standard output alone.
        const auto run = testsupport::runCommand(cli + c.args + " 2>/dev/null");
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args;
        EXPECT_EQ(run.lines, c.output.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.output}) << c.args;
    }
}

TEST(CliSoap, TheUsageListsWhatTheLocalServerAnswersApartFromWhatItDoesNot) {
    // The usage text goes to standard error, so it is merged into the captured output here.
    const auto run = testsupport::runCommand(testsupport::cliPath().string() + " soap 2>&1");
    EXPECT_EQ(run.exitCode, 2);
    // Gives the index of the first line that begins with the text, or the number of lines when
    // there is none.
    const auto at = [&](const std::string& start) {
        return std::find_if(run.lines.begin(), run.lines.end(),
                            [&](const std::string& line) { return line.rfind(start, 0) == 0; }) -
               run.lines.begin();
    };
    const auto answered = at("methods the client calls");
    const auto unanswered = at("methods only in the client's table");
    ASSERT_LT(answered, unanswered);
    // Together with the check above, this proves that both headings were found.
    ASSERT_LT(unanswered, static_cast<long>(run.lines.size()));
    EXPECT_GT(at("  UserLoginWithWX kindid=... siteid=... Code=..."), answered);
    EXPECT_LT(at("  UserLoginWithWX "), unanswered);
    EXPECT_GT(at("  CheckForUpdate appid=... appversion=..."), unanswered);
    EXPECT_GT(at("  new_GetVerifyConfig (no parameters)"), unanswered);
}

TEST(CliSoap, AServiceThatIsDownIsAnError) {
    testsupport::TempDir data;
    // Nothing is expected to listen on port 1, so the connection itself fails; the printed error
    // is the same as for a status 500.
    testsupport::writeFile(data / "GameCfg.xml", "<GameCfg><Android_Url>http://127.0.0.1:1/soap</Android_Url></GameCfg>");
    const auto run = testsupport::runCommand(testsupport::cliPath().string() + " --config " + (data / "GameCfg.xml").string() +
                                             " --data " + data.str() + " soap GetBindMode 2>/dev/null");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.lines, (std::vector<std::string>{R"({"error":"GetBindMode: the call failed or brought no usable data"})"}));
}

}  // namespace
