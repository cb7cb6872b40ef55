/*
 * Feeds literal JSON answers to the parsers for purchases and payments and compares what comes
 * back, written out as text, with an expected string. In that text "null" means the parser
 * returned no dictionary, while "{}" means it accepted the answer and had nothing to put in it.
 * Two parsers also act outside their return value: the purchase contacts are stored in the AppData
 * singleton, and a refused WeChat order shows a message through the registered host. Their tests
 * therefore run on the service fixture, and the others, which check only the returned dictionary,
 * are plain tests.
 */
#include <gtest/gtest.h>

#include "app/AppData.h"
#include "services/MallNetResultParser.h"
#include "services/WebServiceScreens.h"
#include "tests/services/ParserCase.h"

namespace {

using P = MallNetResultParser;
using servicetest::expectParses;

// Turns each host call into one line of text, so a single vector comparison checks which calls
// came, in what order and with what arguments.
class RecordingHost : public ServiceHostReceiver {
public:
    void showMessageBox(const std::string& text) override { calls.push_back("message " + text); }
    void removeLoadingOverlay() override { calls.push_back("overlay removed"); }
    void startWeChatPay(const std::vector<std::string>& arguments) override {
        std::string joined;
        for (const auto& argument : arguments) joined += " " + argument;
        calls.push_back("pay" + joined);
    }
    std::vector<std::string> calls;
};

class ShopParsersTest : public servicetest::ServiceFixture {};

TEST_F(ShopParsersTest, PurchaseContactsGoToTheSessionState) {
    AppData* session = AppData::GetInstance();
    // Both fields start with a marker value, so the checks below prove that the parser overwrote
    // them and did not merely find them filled.
    session->setService("before");
    session->setCollect("before");
    EXPECT_EQ(servicetest::describe(P::ResponseBuyRoomCardInfoResult(
                  R"({"Retcode":1,"weixin":"wx-agent","BuyCardRed":"wx","Collect":"note","CollectRed":"n","tel":"110"})")),
              "{}");
    EXPECT_EQ(session->getBuyRoomCard(), "wx-agent");
    EXPECT_EQ(session->getBuyRoomCardRed(), "wx");
    EXPECT_EQ(session->getCollect(), "note");
    EXPECT_EQ(session->getCollectRed(), "n");
    EXPECT_EQ(session->getService(), "110");

    // A missing Retcode counts as accepted here: the dictionary is empty rather than null, and
    // "120" replaces "110".
    EXPECT_EQ(servicetest::describe(P::ResponseBuyRoomCardInfoResult(R"({"tel":"120"})")), "{}") << "no status";
    EXPECT_EQ(session->getService(), "120");
    EXPECT_EQ(session->getCollect(), "note") << "absent texts stay";
    // Retcode 0 must leave the session alone, so "999" is not stored and the number stays "120".
    EXPECT_EQ(P::ResponseBuyRoomCardInfoResult(R"({"Retcode":0,"tel":"999"})"), nullptr);
    EXPECT_EQ(session->getService(), "120");
}

// The offers are flattened into numbered keys: the second offer becomes Subject1 and Gold1, and
// having no name it gets no Name1. Numbers come out as text, so Gold 6 is "6". In the name row
// each character takes 3 bytes in UTF-8: eleven would need 33, so ten are kept at 30 bytes. Unlike
// the contacts, a missing status is a refusal here.
TEST(ShopParsers, PriceList) {
    expectParses(
        &P::parsePriceInfoResult,
        {
            {"offers", R"({"Retcode":1,"Content":{"Goldstore":[{"Subject":"10","Name":"十张房卡","Gold":6},{"Subject":30,"Gold":18}]}})",
             R"({Gold0:"6",Gold1:"18",Name0:"十张房卡",PriceCount:2,Subject0:"10",Subject1:"30"})"},
            {"names keep at most 31 bytes, whole characters",
             R"({"Retcode":1,"Content":{"Goldstore":[{"Name":"一二三四五六七八九十壹"}]}})",
             R"({Name0:"一二三四五六七八九十",PriceCount:1})"},
            {"no offers", R"({"Retcode":1,"Content":{}})", "{}"},
            {"refused", R"({"Retcode":0,"Content":{"Goldstore":[]}})", "null"},
            {"no status", R"({"Content":{"Goldstore":[]}})", "null"},
        });
}

TEST_F(ShopParsersTest, WeChatPaymentOrder) {
    RecordingHost host;
    // Has to precede the table, because the parser reports a refusal through the registered host
    // while it runs.
    WebServiceScreens::instance().setHost(&host);
    expectParses(&P::parseWechatPayResult,
                 {
                     {"an order", R"({"Retcode":1,"Prepay_id":"wx123"})", R"({Prepay_id:"wx123"})"},
                     {"any status but 0 carries the order", R"({"Retcode":-4,"Prepay_id":"wx9"})", R"({Prepay_id:"wx9"})"},
                     {"no order id", R"({"Retcode":1})", "null"},
                     {"status 0 shows the message", R"({"Retcode":0,"Message":"暂停","Prepay_id":"x"})", "null"},
                     {"no status shows the message", R"({"Message":"m2"})", "null"},
                     {"not JSON", "x", "null"},
                 });
    // Just two of the six rows show a message, those with status 0 or no status. An answer without
    // an order id and one that is not JSON fail silently.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"message 暂停", "message m2"}));
}

// The card parser lets codes 1, -6 and -99 through and returns null for -7 or no code. It also
// hands LScore on under the name Gold, whereas the iOS parser further down keeps LScore.
TEST(ShopParsers, MethodsNoScreenIssues) {
    expectParses(&P::parseCardPayResult,
                 {
                     {"success with the gold", R"({"Retcode":1,"Messagee":"ok","Content":{"LScore":500}})", R"({Gold:500,Messagee:"ok",Retcode:1})"},
                     {"a known failure code", R"({"Retcode":-6,"Messagee":"used"})", R"({Messagee:"used",Retcode:-6})"},
                     {"the other known code", R"({"Retcode":-99})", "{Retcode:-99}"},
                     {"an unknown code", R"({"Retcode":-7,"Messagee":"m"})", "null"},
                     {"no status", R"({"Messagee":"m"})", "null"},
                 });
    expectParses(&P::parseAliPayResult, {{"message", R"({"Message":"m"})", R"({Message:"m"})"}});
    expectParses(&P::parseNetBankPayResult, {{"trade", R"({"RetCode":1,"TradeNo":"T1"})", R"({RetCode:1,TradeNo:"T1"})"}});
    expectParses(&P::parseIOSVerifyResult,
                 {{"score", R"({"Retcode":1,"Messagee":"","Content":{"LScore":9}})", R"({LScore:9,Messagee:"",Retcode:1})"}});
    // cellCount counts the cards, not the scores: the second card has no score, so card1 exists
    // without a score1.
    expectParses(&P::ResponseGetCardInfo,
                 {{"cards", R"({"Retcode":1,"Messagee":"","Content":{"CardList":[{"card":1,"score":100},{"card":5}]}})",
                   R"({Messagee:"",Retcode:1,card0:1,card1:5,cellCount:2,score0:100})"}});
    expectParses(&P::GetWXShareInfo, {{"share", R"({"RetCode":1,"Url":"u","Title":"t","Content":"c"})",
                                       R"({Content:"c",RetCode:1,Title:"t",Url:"u"})"}});
}

}  // namespace
