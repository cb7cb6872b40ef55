/*
 * Checks that the public answers of the web service mirror its settings: the login notice, the
 * share texts, the invitation switch and the card seller's contacts. A stack takes its settings
 * when it is constructed, so each variant gets a fresh directory and stack, makes its SOAP call
 * and compares the members of the answer. No player signs in for these calls.
 */
#include <gtest/gtest.h>

#include "tests/server/WebTestSupport.h"

using server::web::LoginNotice;
using webtest::Json;
using webtest::WebStack;

TEST(WebPublicInfo, TheLoginNoticeIsATextAPageOrNothingAsConfigured) {
    // A null key means that neither the Notice nor the Url member may appear.
    struct Case {
        LoginNotice notice;
        int64_t isShow;
        const char* key;
        const char* value;
    };
    // The first case fills in both strings although its kind is None, which shows that the kind
    // decides what is sent and not which fields hold text.
    const Case cases[] = {
        {{LoginNotice::Kind::None, "unused", "unused"}, 0, nullptr, nullptr},
        {{LoginNotice::Kind::Text, "今晚八点维护", ""}, 1, "Notice", "今晚八点维护"},
        {{LoginNotice::Kind::Url, "", "http://127.0.0.1/notice.html"}, 2, "Url", "http://127.0.0.1/notice.html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.isShow);
        testsupport::TempDir data;
        server::web::WebSettings settings = webtest::testSettings(data.path());
        settings.notice = c.notice;
        WebStack stack(settings);
        Json json = stack.callJson("new_GetLoginNotice", {{"typeid", "0"}, {"kindid", "130"}});
        EXPECT_EQ(json.retcode(), 1);
        EXPECT_EQ(Json::intOf(json.root(), "Isshow"), c.isShow);
        // Presence is tested in both directions, so a text notice must not carry a Url. The null
        // test comes first because building a std::string from a null pointer is undefined.
        EXPECT_EQ(json.root().HasMember("Notice"), c.key != nullptr && std::string(c.key) == "Notice");
        EXPECT_EQ(json.root().HasMember("Url"), c.key != nullptr && std::string(c.key) == "Url");
        if (c.key != nullptr) {
            EXPECT_EQ(Json::textOf(json.root(), c.key), c.value);
        }
    }
}

TEST(WebPublicInfo, ShareTextsForTheRoomAndTheLobbyKinds) {
    testsupport::TempDir data;
    server::web::WebSettings settings = webtest::testSettings(data.path());
    // Picture and address are left empty here, and the answer must then fall back to the service's
    // own pages under its base URL; the lobby's configured addresses are passed on unchanged.
    settings.roomShare = {"房间标题", "房间详情", "", ""};
    settings.lobbyShare = {"大厅标题", "大厅详情", "http://127.0.0.1/pic.png", "http://127.0.0.1/page"};
    WebStack stack(settings);
    const std::string base = stack.web->baseUrl();
    struct Case {
        const char* kind;
        const char* title;
        const char* detail;
        std::string img;
        std::string url;
    };
    const Case cases[] = {
        {"130", "房间标题", "房间详情", base + "/share/icon.png", base + "/share/room"},
        {"1301", "大厅标题", "大厅详情", "http://127.0.0.1/pic.png", "http://127.0.0.1/page"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Json json = stack.callJson("GetShareInfo", {{"kindid", c.kind}});
        EXPECT_EQ(json.retcode(), 1);
        EXPECT_EQ(Json::textOf(json.root(), "title"), c.title);
        EXPECT_EQ(Json::textOf(json.root(), "detail"), c.detail);
        EXPECT_EQ(Json::textOf(json.root(), "img"), c.img);
        EXPECT_EQ(Json::textOf(json.root(), "url"), c.url);
    }
    // An unknown kind is refused outright and gets no default title.
    Json unknown = stack.callJson("GetShareInfo", {{"kindid", "7"}});
    EXPECT_EQ(unknown.retcode(), 0);
    EXPECT_FALSE(unknown.root().HasMember("title"));
}

TEST(WebPublicInfo, BindModeFollowsTheInvitationSwitch) {
    for (bool enabled : {true, false}) {
        testsupport::TempDir data;
        server::web::WebSettings settings = webtest::testSettings(data.path());
        settings.invitation.enabled = enabled;
        WebStack stack(settings);
        Json json = stack.callJson("GetBindMode", {});
        // The call succeeds with the switch on or off; the state itself travels in Content.
        EXPECT_EQ(json.retcode(), 1);
        EXPECT_EQ(Json::flagOf(json.root(), "Content"), enabled);
    }
}

TEST(WebPublicInfo, CardSellerContactsAsConfigured) {
    testsupport::TempDir data;
    server::web::WebSettings settings = webtest::testSettings(data.path());
    // Five different texts, so two swapped members would show in the comparisons below.
    settings.seller = {"代理 a1", "a1", "收集 c", "c", "电话 123"};
    WebStack stack(settings);
    Json json = stack.callJson("new_GetLinkInfo2", {});
    EXPECT_EQ(json.retcode(), 1);
    EXPECT_EQ(Json::textOf(json.root(), "weixin"), "代理 a1");
    EXPECT_EQ(Json::textOf(json.root(), "BuyCardRed"), "a1");
    EXPECT_EQ(Json::textOf(json.root(), "Collect"), "收集 c");
    EXPECT_EQ(Json::textOf(json.root(), "CollectRed"), "c");
    EXPECT_EQ(Json::textOf(json.root(), "tel"), "电话 123");
}
