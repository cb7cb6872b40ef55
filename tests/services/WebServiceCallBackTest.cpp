/*
 * Runs session requests over real HTTP against a loopback peer and checks where each result ends
 * up. A request goes from AppData through AppDataWebService and the network module to the peer;
 * the answer is parsed and its completion calls a registered screen, calls the host or posts a
 * notification. One recorder stands in for all these receivers and keeps a line per call. Answers
 * arrive asynchronously, so each test that sends a request drains the module until nothing is
 * pending before it looks at the record.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "app/AppData.h"
#include "engine/core/NotificationCenter.h"
#include "services/AppDataWebService.h"
#include "services/MallNetModule.h"
#include "services/WebServiceCallBack.h"
#include "services/WebServiceEvents.h"
#include "services/WebServiceScreens.h"
#include "tests/services/ServiceTestSupport.h"

namespace {

using servicetest::describe;

// One object plays all three receivers, and the prefix of each line tells which role was called.
// As everything lands in one vector, the order of calls across roles can be checked too.
class RecordingScreens : public PurchaseScreenReceiver, public EntryScreenReceiver, public ServiceHostReceiver {
public:
    void setServiceInfo() override { calls.push_back("purchase.setServiceInfo"); }
    void OnGetData(ResultDictionary* prices) override { calls.push_back("purchase.OnGetData " + describe(prices)); }
    void showLoginAnnouncement(ResultDictionary* notice) override { calls.push_back("entry.announcement " + describe(notice)); }
    void showMessageBox(const std::string& text) override { calls.push_back("host.message " + text); }
    void removeLoadingOverlay() override { calls.push_back("host.overlayRemoved"); }
    void startWeChatPay(const std::vector<std::string>& arguments) override {
        std::string joined;
        for (const auto& argument : arguments) joined += " " + argument;
        calls.push_back("host.pay" + joined);
    }
    std::vector<std::string> calls;
};

// Every method answers with one text that each parser finds something in.
void answerAll(const httplib::Request& request, httplib::Response& response) {
    const std::string action = request.get_header_value("SOAPAction");
    const std::string method = action.substr(action.rfind('/') + 1);
    // The method name is echoed in Messagee, so a recorded result shows which method's answer it
    // was made from.
    const std::string json = R"({"Retcode":1,"Messagee":")" + method +
                             R"(","Isshow":1,"Notice":"n","Content":true,"Prepay_id":"p1","title":"t","cardnum":2})";
    response.set_content(servicetest::soapResponse(method, json), "text/xml");
}

// Wires the whole chain for each test: peer, module, service, session and receivers. The session
// and the screen registry are singletons that outlive the fixture, so they hold plain pointers to
// its members only while a test runs.
class WebServiceCallBackTest : public servicetest::ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        // The peer is a member and exists before SetUp runs, so its addresses can be asked for
        // here. SOAP and payment get separate paths, which lets a test tell them apart.
        module_ = engine::makeRef<MallNetModule>(
            MallServiceConfig{peer_.url("/soap"), peer_.url("/pay"), "http://tavuan.local/", {"u", "p"}});
        service_ = std::make_unique<AppDataWebService>(module_.get());
        AppData* session = AppData::GetInstance();
        session->setWebServiceRequests(service_.get());
        session->getUserData()->dwUserID = 1234;
        std::strcpy(session->getUserData()->szPassword, "pw");
        WebServiceScreens::instance().setPurchaseScreen(&screens_);
        WebServiceScreens::instance().setEntryScreen(&screens_);
        WebServiceScreens::instance().setHost(&screens_);
        using namespace services;
        // The text recorded for a notification starts with the value of its constant, so the two
        // share events stay distinguishable although both come from GetShareInfo.
        for (const char* name :
             {GET_USER_LOGIN_WITH_WECHAT, GET_WECHAT_SHARE_INFO_EVENT, GET_WECHAT_SHARE_INFO_EVENT_2,
              GET_RECORD_ROOMGAME_LIST_EVENT, GET_RECORD_ROOMGAME_INFO_EVENT, GET_RECORD_ROOMOUTDATE_SHARE_EVENT,
              GET_TAVU_RESPONSREPLAY, GET_TAVU_RESPONSREPLAY_OTHER, REQUEST_GET_BIND_MODE, REQUEST_BIND_SHARE_INFO_MSG,
              REQUEST_GET_BIND_PROGRESS, REQUEST_GET_BIND_REWARD1, REQUEST_GET_BIND_REWARD2}) {
            // The name is captured by value because the handler runs long after this loop has
            // ended. A null payload stays null through the cast and is recorded as "null".
            engine::NotificationCenter::getInstance()->addObserver(
                this,
                [this, name](engine::Ref* payload) {
                    screens_.calls.push_back(std::string(name) + " " +
                                             describe(dynamic_cast<ResultDictionary*>(payload)));
                },
                name);
        }
    }
    void TearDown() override {
        // The service is destroyed with the fixture after TearDown, so the session has to give up
        // its pointer first.
        AppData::GetInstance()->setWebServiceRequests(nullptr);
        ServiceFixture::TearDown();
    }

    // Members are destroyed in reverse order, so the service goes before the module it was built
    // on, and the peer goes last. Keep this order when adding members.
    servicetest::LoopbackPeer peer_{answerAll};
    engine::RefPtr<MallNetModule> module_;
    std::unique_ptr<AppDataWebService> service_;
    RecordingScreens screens_;
};

// Issues the requests one at a time and checks three things for each: one HTTP request was made,
// it named the right method, and its result reached the expected receiver and no other.
TEST_F(WebServiceCallBackTest, EverySessionRequestReachesItsCompletion) {
    AppData* s = AppData::GetInstance();
    struct Case {
        std::function<bool()> issue;
        const char* method;
        std::string completion;  // empty: nothing is handed on
    };
    const std::string bindShare = R"({Retcode:1,title:"t"})";
    // All rows get the same answer apart from the method name, and the results differ because each
    // parser picks its own keys. Content is true, for instance: GetBindMode passes it on, the
    // share info for a room turns it into an empty text, and the price list finds no offers in it
    // and yields "{}". The two GetShareInfo rows show that the completion belongs to the request
    // issued, not to the SOAP method.
    const Case cases[] = {
        {[&] { return s->sendMobileReg(); }, "AddMobileReg", ""},
        {[&] { return s->GetLoginAnnouncement(); }, "new_GetLoginNotice", R"(entry.announcement {Notice:"n",isShow:1})"},
        {[&] { return s->SendBuyRoomCardInfo(); }, "new_GetLinkInfo2", "purchase.setServiceInfo"},
        {[&] { return s->SendRequestPrice(); }, "new_RequestProducts", "purchase.OnGetData {}"},
        {[&] { return s->SendRequestGetRecordRoomGameList(); }, "GetRecordQERoomGameList",
         R"(GET_RECORD_ROOMGAME_LIST_EVENT {Messagee:"GetRecordQERoomGameList",Retcode:1})"},
        {[&] { return s->SendRequestGetRecordRoomGameInfo("1", "2"); }, "GetRecordQERoomGameInfo",
         R"(GET_RECORD_ROOMGAME_INFO_EVENT {Messagee:"GetRecordQERoomGameInfo",Retcode:1})"},
        {[&] { return s->SendRequestWeChatShareInfo(); }, "GetShareInfo", R"(GET_WECHAT_SHARE_INFO_EVENT {title:"t"})"},
        {[&] { return s->SendRequestWeChatShareInfoNotLogin(); }, "GetShareInfo",
         R"(GET_WECHAT_SHARE_INFO_EVENT_2 {title:"t"})"},
        {[&] { return s->SendRequestGetRecordRoomOutDateShareInfo("1", "2", "3"); }, "GetRecordQERoomOutDateShareInfo",
         R"(GET_RECORD_ROOMOUTDATE_SHARE_EVENT {Content:"",Messagee:"GetRecordQERoomOutDateShareInfo",Retcode:1})"},
        {[&] { return s->RequestRepInfo("1", "2", "3"); }, "GetRecordQERoomOutDate",
         R"(GET_TAVU_RESPONSREPLAY {Messagee:"GetRecordQERoomOutDate",Retcode:1})"},
        {[&] { return s->SendRequestGetRecordQERoomOutDateByShareCode("AB"); }, "GetRecordQERoomOutDateByShareCode",
         R"(GET_TAVU_RESPONSREPLAY_OTHER {Messagee:"GetRecordQERoomOutDateByShareCode",Retcode:1})"},
        {[&] { return s->SendRequestGetBindMode(); }, "GetBindMode", "REQUEST_GET_BIND_MODE {Content:true}"},
        {[&] { return s->SendRequestGetBindShare(); }, "GetBindShare", "REQUEST_BIND_SHARE_INFO_MSG " + bindShare},
        {[&] { return s->SendRequestGetBindProgress(); }, "GetBindProgress",
         R"(REQUEST_GET_BIND_PROGRESS {Messagee:"GetBindProgress",Retcode:1})"},
        {[&] { return s->SendRequestGetBindReward1("C"); }, "GetBindReward1",
         R"(REQUEST_GET_BIND_REWARD1 {Messagee:"GetBindReward1",Retcode:1,cardnum:2})"},
        {[&] { return s->SendRequestGetBindReward2(); }, "GetBindReward2",
         R"(REQUEST_GET_BIND_REWARD2 {Messagee:"GetBindReward2",Retcode:1,cardnum:2})"},
    };
    for (const Case& c : cases) {
        screens_.calls.clear();
        // The peer keeps its requests across rows, so the count is taken before each one.
        // Comparing with before + 1 also catches a request sent twice.
        const size_t before = peer_.received().size();
        ASSERT_TRUE(c.issue()) << c.method;
        // Comparing earlier could find the record still empty, which would even let the
        // AddMobileReg row pass without proving anything.
        ASSERT_TRUE(servicetest::drainUntil([&] { return module_->pendingCount() == 0; })) << c.method;
        ASSERT_EQ(peer_.received().size(), before + 1) << c.method;
        EXPECT_EQ(peer_.received().back().header("SOAPAction"), std::string("http://tavuan.local/") + c.method);
        // An empty completion must become an empty list; a list holding one empty string would
        // never match.
        const std::vector<std::string> expected =
            c.completion.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.completion};
        EXPECT_EQ(screens_.calls, expected) << c.method;
    }
}

// The payment uses the second configured address. The overlay has to be removed before the payment
// starts, and the last argument, p1, is the Prepay_id from the peer's answer.
TEST_F(WebServiceCallBackTest, TheWeChatPaymentStartsInTheHost) {
    ASSERT_TRUE(AppData::GetInstance()->SendWeChatPayRequest("6", "10", "1301"));
    ASSERT_TRUE(servicetest::drainUntil([&] { return module_->pendingCount() == 0; }));
    EXPECT_EQ(peer_.received().back().path, "/pay");
    EXPECT_EQ(screens_.calls, (std::vector<std::string>{"host.overlayRemoved", "host.pay 2 1 p1"}));
}

TEST_F(WebServiceCallBackTest, TheWeChatSignInIsPostedWithTheAccount) {
    // An account answer from a peer that knows the code.
    servicetest::LoopbackPeer peer([](const httplib::Request&, httplib::Response& response) {
        response.set_content(servicetest::soapResponse(
                                 "UserLoginWithWX", R"({"Retcode":1,"Messagee":"","UserID":501,"Password":"pw501"})"),
                             "text/xml");
    });
    // The shared peer's answer has no account in it, so the module is pointed at the local peer
    // before the request is issued. That peer ends with this test, so the request has to be
    // drained while it is still in scope.
    module_->setUrl(peer.url("/soap"));
    ASSERT_TRUE(AppData::GetInstance()->SendRequestUserLoginWithWX("code-1"));
    ASSERT_TRUE(servicetest::drainUntil([&] { return module_->pendingCount() == 0; }));
    EXPECT_EQ(screens_.calls,
              (std::vector<std::string>{R"(GET_USER_LOGIN_WITH_WECHAT {Messagee:"",Password:"pw501",Retcode:1,UserID:501})"}));
    // The posted result alone would not show that the code was sent, because the peer answers the
    // same whatever it receives.
    EXPECT_NE(peer.received().at(0).body.find("<Code>code-1</Code>"), std::string::npos);
}

// A screen may close while its request is under way. The handlers are called directly here,
// without the network, once with an empty dictionary and once with null, and must cope with both
// when no receiver is registered.
TEST_F(WebServiceCallBackTest, ResultsForScreensThatAreGoneAreDropped) {
    WebServiceScreens::instance().setPurchaseScreen(nullptr);
    WebServiceScreens::instance().setEntryScreen(nullptr);
    WebServiceScreens::instance().setHost(nullptr);
    for (const char* operation : {"SendBuyRoomCardInfo", "GetLoginAnnouncement", "SendRequestPrice", "SendWeChatPayRequest"}) {
        auto handler = WebServiceCallBack::GetInstance()->handlerFor(operation);
        // Stops the test before an empty handler is called. An unknown operation gives such an
        // empty handler, as the last check shows.
        ASSERT_TRUE(handler) << operation;
        handler(AppData::GetInstance(), ResultDictionary::make().get());
        handler(AppData::GetInstance(), nullptr);
    }
    EXPECT_TRUE(screens_.calls.empty());
    EXPECT_FALSE(WebServiceCallBack::GetInstance()->handlerFor("NoSuchOperation"));
}

// A failure is still announced: status 500 leads to the usual event with a null payload, so
// observers hear that the request has ended.
TEST_F(WebServiceCallBackTest, AFailedCallPostsNull) {
    servicetest::LoopbackPeer failing([](const httplib::Request&, httplib::Response& response) { response.status = 500; });
    module_->setUrl(failing.url("/soap"));
    ASSERT_TRUE(AppData::GetInstance()->SendRequestGetBindMode());
    ASSERT_TRUE(servicetest::drainUntil([&] { return module_->pendingCount() == 0; }));
    EXPECT_EQ(screens_.calls, (std::vector<std::string>{"REQUEST_GET_BIND_MODE null"}));
}

}  // namespace
