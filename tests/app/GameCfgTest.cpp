/*
 * Feeds XML to GameCfg and checks what its getters return. Most tests pass text straight to
 * readCfgFromData through the read helper, while the ones on packaged files use readCfg or read
 * the shipped configuration from disk. Each reading starts afresh: values of an earlier one do not
 * survive, even when the new data cannot be parsed. Failures are reported through the log and not
 * by a return value, so several tests capture the log to tell a failed reading from a file with
 * missing keys.
 */
#include "app/GameCfg.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/system/FileUtils.h"
#include "tests/support/TestSupport.h"

namespace {

// The name given here appears in the parser's log lines, which the tests for bad files match
// literally.
void read(GameCfg& cfg, const std::string& xml) { cfg.readCfgFromData("GameCfg.xml", xml.data(), xml.size()); }

TEST(GameCfg, EveryKeyGoesToItsGetter) {
    GameCfg cfg;
    read(cfg, R"(<?xml version="1.0"?>
<GameCfg>
  <WechatShareUrl>http://s/room</WechatShareUrl>
  <Android_Server>login.example</Android_Server>
  <Android_ServerBackUp>backup.example</Android_ServerBackUp>
  <Android_Url>http://w/soap</Android_Url>
  <Android_UrlBackUp>http://w2/soap</Android_UrlBackUp>
  <Android_Pay_Url>http://w/pay</Android_Pay_Url>
  <AliCarllBackUrl>http://w/ali</AliCarllBackUrl>
  <DefaultNamespace>http://ns/</DefaultNamespace>
  <BuildTime>2024-05-01 10:00</BuildTime>
  <ShowBuild>1</ShowBuild>
  <WeChatHeadUrl>http://h/</WeChatHeadUrl>
  <WechatShareImg>http://s/icon.png</WechatShareImg>
  <UmengID>u-1</UmengID>
  <IOS_Server>ios.example</IOS_Server>
  <IOS_Url>http://ios/soap</IOS_Url>
  <Unrelated>ignored</Unrelated>
</GameCfg>)");
    // The file also names an IOS_Server and an IOS_Url with other values; the getters must return
    // the Android_ ones, although the IOS_ keys come later.
    EXPECT_EQ(cfg.getServer(), "login.example");
    EXPECT_EQ(cfg.getServerBackUp(), "backup.example");
    EXPECT_EQ(cfg.getUrl(), "http://w/soap");
    EXPECT_EQ(cfg.getUrlBackUp(), "http://w2/soap");
    EXPECT_EQ(cfg.getPayUrl(), "http://w/pay");
    EXPECT_EQ(cfg.getAliCarllBackUrl(), "http://w/ali");
    EXPECT_EQ(cfg.getDefaultNamespace(), "http://ns/");
    EXPECT_EQ(cfg.getBuildTime(), "2024-05-01 10:00");
    EXPECT_TRUE(cfg.getShowBuild());
    EXPECT_EQ(cfg.getWechatHeadUrl(), "http://h/");
    EXPECT_EQ(cfg.getWechatShareImg(), "http://s/icon.png");
    EXPECT_EQ(cfg.getWechatShareUrl(), "http://s/room");
    EXPECT_EQ(cfg.getUmengID(), "u-1");
    cfg.setUmengID("u-2");
    EXPECT_EQ(cfg.getUmengID(), "u-2");
}

TEST(GameCfg, ShowBuildOnlyForExactlyOne) {
    // The text is compared as it stands, not as a number or a truth word: "01" and " 1" are false
    // because nothing is trimmed or converted.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"1", true}, {"true", false}, {"01", false}, {" 1", false}, {"", false}, {"2", false}};
    for (const auto& c : cases) {
        GameCfg cfg;
        read(cfg, "<c><ShowBuild>" + c.first + "</ShowBuild></c>");
        EXPECT_EQ(cfg.getShowBuild(), c.second) << '"' << c.first << '"';
    }
}

TEST(GameCfg, TheLoginServerPortIsTheUsualOneUnlessAPortIsNamed) {
    // A port counts only if the whole text is digits and the value lies between 1 and 65535. So
    // 65535 is taken, while 0, 65536, "12ab" and " 80" with its leading space all give 7601.
    const std::vector<std::pair<std::string, int>> cases = {
        {"", 7601}, {"<LoginServerPort>46651</LoginServerPort>", 46651}, {"<LoginServerPort>65535</LoginServerPort>", 65535},
        {"<LoginServerPort>0</LoginServerPort>", 7601}, {"<LoginServerPort>65536</LoginServerPort>", 7601},
        {"<LoginServerPort>12ab</LoginServerPort>", 7601}, {"<LoginServerPort> 80</LoginServerPort>", 7601},
        {"<LoginServerPort></LoginServerPort>", 7601},
    };
    for (const auto& c : cases) {
        GameCfg cfg;
        read(cfg, "<c>" + c.first + "</c>");
        EXPECT_EQ(cfg.getLoginServerPort(), c.second) << c.first;
    }
    GameCfg cfg;
    read(cfg, "<c><LoginServerPort>46651</LoginServerPort></c>");
    // The second file names no port, so a remembered 46651 would show that the reading did not
    // start afresh.
    read(cfg, "<c></c>");
    EXPECT_EQ(cfg.getLoginServerPort(), 7601) << "a new reading starts from the usual port";
}

TEST(GameCfg, LastRepeatWinsAndMissingKeysStayEmpty) {
    GameCfg cfg;
    read(cfg, "<c><Android_Server>first</Android_Server><Android_Server>second</Android_Server></c>");
    // A later element overwrites an earlier one with the same name.
    EXPECT_EQ(cfg.getServer(), "second");
    EXPECT_EQ(cfg.getUrl(), "");
    EXPECT_EQ(cfg.getPayUrl(), "");
    EXPECT_EQ(cfg.getWechatHeadUrl(), "");
    EXPECT_FALSE(cfg.getShowBuild());
}

TEST(GameCfg, GettersOfTheServerLogTheValue) {
    GameCfg cfg;
    read(cfg, "<c><Android_Server>127.0.0.1</Android_Server><Android_ServerBackUp>b</Android_ServerBackUp></c>");
    // The capture starts after the reading, so the lines checked below come from the getters
    // themselves.
    testsupport::LogCapture log;
    cfg.getServer();
    cfg.getServerBackUp();
    EXPECT_TRUE(log.contains("-----------------server:127.0.0.1"));
    EXPECT_TRUE(log.contains("-----------------serverBackUp:b"));
}

TEST(GameCfg, BadFilesLeaveEveryValueEmpty) {
    struct Case {
        const char* name;
        std::string data;
        const char* logLine;
    };
    // Empty data has its own message; the others share the parse error. A declaration without a
    // root element counts as one too, and the truncated case shows that a document cut off later
    // yields no partial values.
    const std::vector<Case> cases = {
        {"empty", "", "KRXMLManager::GameCfg.xml file data is empty!"},
        {"garbage", "\x01\x02not xml at all<<", "KRXMLManager::GameCfg.xml Parse data error!"},
        {"truncated", "<c><Android_Server>host</Andr", "KRXMLManager::GameCfg.xml Parse data error!"},
        {"only a declaration", "<?xml version=\"1.0\"?>", "KRXMLManager::GameCfg.xml Parse data error!"},
    };
    for (const auto& c : cases) {
        GameCfg cfg;
        // Good values are read first, so the checks below prove that a failed reading clears them
        // and does not merely leave a new object empty.
        read(cfg, "<c><Android_Server>old</Android_Server><ShowBuild>1</ShowBuild></c>");
        testsupport::LogCapture log;
        read(cfg, c.data);
        EXPECT_TRUE(log.contains(c.logLine)) << c.name;
        // In the truncated case this also rules out "host", which stood complete in the text
        // before the cut.
        EXPECT_EQ(cfg.getServer(), "") << c.name;
        EXPECT_FALSE(cfg.getShowBuild()) << c.name;
    }
}

TEST(GameCfg, ReadCfgUsesThePackagedFile) {
    testsupport::TempDir root;
    // The root is an empty folder at first, so readCfg finds no file.
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(root.str());
    GameCfg cfg;
    {
        testsupport::LogCapture log;
        cfg.readCfg();
        // A missing file is reported with the same message as an empty one, under the full
        // relative path.
        EXPECT_TRUE(log.contains("KRXMLManager::res/GameCfg/GameCfg.xml file data is empty!"));
    }
    testsupport::writeFile(root / "res/GameCfg/GameCfg.xml", "<c><Android_Server>10.0.0.1</Android_Server></c>");
    // The same object is read again: a failed attempt does not stop a later one from succeeding.
    cfg.readCfg();
    EXPECT_EQ(cfg.getServer(), "10.0.0.1");
    // The file utilities are shared, so the root must not keep pointing at a folder that goes away
    // with this test.
    engine::FileUtils::getInstance()->reset();
}

TEST(GameCfg, PackagedConfigurationHasTheAddressesTheClientNeeds) {
    // Read directly from disk, so this test leaves the engine's resource root alone.
    const std::string xml = testsupport::readFile(testsupport::packagedResourceDir() / "res/GameCfg/GameCfg.xml");
    ASSERT_FALSE(xml.empty());
    GameCfg cfg;
    testsupport::LogCapture log;
    read(cfg, xml);
    // The messages for empty and unparsable data both begin with this word, so its absence means
    // the shipped file was parsed.
    EXPECT_FALSE(log.contains("KRXMLManager"));
    EXPECT_FALSE(cfg.getServer().empty());
    for (const std::string& url : {cfg.getUrl(), cfg.getPayUrl(), cfg.getWechatHeadUrl(), cfg.getWechatShareUrl()}) {
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test; "https" passes as well, and an empty value fails.
        EXPECT_EQ(url.rfind("http", 0), 0u) << url;
    }
    EXPECT_FALSE(cfg.getDefaultNamespace().empty());
}

}  // namespace
