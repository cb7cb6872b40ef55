/*
 * Runs the account-related answer parsers on literal JSON and compares the dictionary each one
 * builds with its expected text. The first tests are plain tables, since only the returned value
 * matters there. The WeChat login parser also has a side effect: a successful answer is saved,
 * with the user id in the plain settings and the password in the protected store. The fixture
 * tests therefore read both stores back after parsing.
 */
#include <gtest/gtest.h>

#include "engine/system/ProtectedStore.h"
#include "engine/system/UserDefault.h"
#include "services/MallNetResultParser.h"
#include "net/protocol/StoredAccount.h"
#include "tests/services/ParserCase.h"

namespace {

using P = MallNetResultParser;
using servicetest::expectParses;

TEST(AccountParsers, LoginAnnouncement) {
    // Each row holds a name, the answer and the expected dictionary, with "null" for no result.
    // Isshow picks the member to copy: 1 takes Notice, 2 takes Url, and 3 takes neither. RetCode
    // counts only when Retcode is absent, so RetCode 1 beside Retcode 0 is still a refusal.
    expectParses(&P::GetLogInAnnouncement,
                 {
                     {"text notice", R"({"Retcode":1,"Isshow":1,"Notice":"维护","Url":"u"})", R"({Notice:"维护",isShow:1})"},
                     {"web page", R"({"Retcode":1,"Isshow":2,"Notice":"n","Url":"http://x/"})", R"({Url:"http://x/",isShow:2})"},
                     {"nothing to show", R"({"Retcode":1,"Isshow":0,"Notice":"n"})", "null"},
                     {"shown without its notice", R"({"Retcode":1,"Isshow":1})", "{isShow:1}"},
                     {"another kind keeps only the flag", R"({"Retcode":1,"Isshow":3,"Notice":"n","Url":"u"})", "{isShow:3}"},
                     {"the other spelling of the status", R"({"RetCode":1,"Isshow":1,"Notice":"n"})", R"({Notice:"n",isShow:1})"},
                     {"Retcode wins over RetCode", R"({"RetCode":1,"Retcode":0,"Isshow":1})", "null"},
                     {"Retcode wins the other way too", R"({"RetCode":0,"Retcode":1,"Isshow":1})", "{isShow:1}"},
                     {"no status", R"({"Isshow":1,"Notice":"n"})", "null"},
                     {"no flag", R"({"Retcode":1,"Notice":"n"})", "null"},
                     {"a status as text is no status", R"({"Retcode":"1","Isshow":1})", "null"},
                     {"not JSON", "<html>", "null"},
                 });
}

TEST(AccountParsers, ShareTexts) {
    // Only the four known texts are copied: the extra member x and the status itself do not reach
    // the result.
    expectParses(&P::ResponseGetWeChatShareInfo,
                 {
                     {"all four", R"({"Retcode":1,"title":"t","detail":"d","img":"i","url":"u","x":1})",
                      R"({detail:"d",img:"i",title:"t",url:"u"})"},
                     {"each when present", R"({"Retcode":1,"title":"t"})", R"({title:"t"})"},
                     {"refused", R"({"Retcode":0,"title":"t"})", "null"},
                     {"no status", R"({"title":"t"})", "null"},
                 });
}

TEST(AccountParsers, MethodsNoScreenIssues) {
    // The members of Content are lifted to the top level next to RetCode. A RetCode of 0 still
    // gives a dictionary here, unlike the parsers above.
    expectParses(&P::CheckUpData,
                 {{"content members keep their types",
                   R"({"RetCode":1,"Content":{"AppUrl":"a","UpdateDesc":"d","Forced":true,"Existed":0}})",
                   R"({AppUrl:"a",Existed:0,Forced:true,RetCode:1,UpdateDesc:"d"})"},
                  {"no content", R"({"RetCode":0})", "{RetCode:0}"}});
    // Two levels are flattened: LWinCount lies in UserScoreInfo inside Content, yet ends up beside
    // Retcode.
    expectParses(&P::parseGetUserDataResult,
                 {{"user and scores",
                   R"({"Retcode":1,"Messagee":"m","Content":{"GameID":7,"CbGender":1,"UserScoreInfo":{"LWinCount":3}}})",
                   R"({CbGender:1,GameID:7,LWinCount:3,Messagee:"m",Retcode:1})"}});
    expectParses(&P::ResponseRegisterNim, {{"status only", R"({"Retcode":1,"x":2})", "{Retcode:1}"}});
    expectParses(&P::ResponseGetVerifyConfigResult, {{"flag", R"({"Retcode":1,"verify":true})", "{Retcode:1,verify:true}"}});
    expectParses(&P::parseAddMobileRegResult, {{"always ignored", R"({"Retcode":1})", "null"}});
}

// The fixture supplies data_, the folder where the settings file is looked up below.
class WeChatLoginTest : public servicetest::ServiceFixture {};

TEST_F(WeChatLoginTest, TheAccountIsStoredAndThePasswordKeptOutOfTheSettings) {
    // This call both returns the dictionary and saves the account; the checks after it depend on
    // that save.
    auto result = P::ResponseUserLoginWithWXResult(R"({"Retcode":1,"Messagee":"ok","UserID":1234567,"Password":"s3cr3t"})");
    EXPECT_EQ(servicetest::describe(result), R"({Messagee:"ok",Password:"s3cr3t",Retcode:1,UserID:1234567})");
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("DOPR_WECHAT_LOGIN_USER_ID"), 1234567);
    EXPECT_EQ(engine::ProtectedStore::getInstance()->getStringForKey("DOPR_WECHAT_LOGIN_PASSWORD"), "s3cr3t");
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("DOPR_WECHAT_LOGIN_PASSWORD"), "");
    // Searching the raw file finds the password under whatever key it might have been written,
    // which the check of one key above cannot do.
    EXPECT_EQ(testsupport::readFile(data_ / engine::UserDefault::kFileName).find("s3cr3t"), std::string::npos);
    // Reading the account back joins the two stores: the id comes from the settings, the password
    // from the protected store.
    const protocol::WeChatAccount stored = protocol::storedWeChatAccount();
    EXPECT_EQ(stored.userID, 1234567u);
    EXPECT_EQ(stored.password, "s3cr3t");
}

TEST_F(WeChatLoginTest, AnswersWithoutAnAccountStoreNothing) {
    // An account is stored beforehand so that a wrong save shows up: a row that wrote its defaults
    // would replace 42 with 0 or "earlier" with an empty text.
    protocol::storeWeChatAccount({42, "earlier"});
    // A refusal drops UserID and Password from the result even when the answer carries them. A
    // success that lacks one of them still returns a dictionary, filled with 0 or an empty text,
    // but must not be saved.
    expectParses(&P::ResponseUserLoginWithWXResult,
                 {
                     {"refused: status and message only", R"({"Retcode":-2,"Messagee":"bad code","UserID":9,"Password":"p"})",
                      R"({Messagee:"bad code",Retcode:-2})"},
                     {"members read without condition default", R"({})", R"({Messagee:"",Retcode:0})"},
                     {"success without an id", R"({"Retcode":1,"Password":"p"})", R"({Messagee:"",Password:"p",Retcode:1,UserID:0})"},
                     {"success without a password", R"({"Retcode":1,"UserID":5})", R"({Messagee:"",Password:"",Retcode:1,UserID:5})"},
                     {"not JSON", "", "null"},
                 });
    const protocol::WeChatAccount stored = protocol::storedWeChatAccount();
    EXPECT_EQ(stored.userID, 42u);
    EXPECT_EQ(stored.password, "earlier");
}

TEST_F(WeChatLoginTest, AClearTextPasswordOfAnEarlierInstallationIsStillRead) {
    engine::UserDefault::getInstance()->setIntegerForKey("DOPR_WECHAT_LOGIN_USER_ID", 77);
    // Written straight to the settings, past storeWeChatAccount, to set up the state with a
    // clear-text password.
    engine::UserDefault::getInstance()->setStringForKey("DOPR_WECHAT_LOGIN_PASSWORD", "old-clear");
    // This read changes state: it returns the old password and also moves it, which the next
    // checks rely on.
    const protocol::WeChatAccount stored = protocol::storedWeChatAccount();
    EXPECT_EQ(stored.userID, 77u);
    EXPECT_EQ(stored.password, "old-clear");
    // Moved into the protected store on the way.
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("DOPR_WECHAT_LOGIN_PASSWORD"), "");
    EXPECT_EQ(engine::ProtectedStore::getInstance()->getStringForKey("DOPR_WECHAT_LOGIN_PASSWORD"), "old-clear");
    // The settings entry is empty by now, so a second read can get the password only from the
    // protected store.
    EXPECT_EQ(protocol::storedWeChatAccount().password, "old-clear");
}

}  // namespace
