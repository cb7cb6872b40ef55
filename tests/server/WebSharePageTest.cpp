// The pages shared links open: the room invitation with its number, rules and the link into the
// client, a room that has closed, links that name no room, the general page and the invitation
// code; texts of players never change a page; the room page as a real browser shows it; and the
// share icon.
#include <gtest/gtest.h>

#include <regex>

#include "engine/media/ImageCodec.h"
#include "server/web/ShareIcon.h"
#include "server/web/SharePages.h"
#include "tests/server/WebTestSupport.h"
#include "tests/support/HeadlessBrowser.h"

using webtest::WebStack;

namespace {

// Status 0 means the request got no response. The html member holds whatever body came back, which
// for the share icon is PNG data.
struct Page {
    int status = 0;
    std::string html;
    std::string contentType;

    // An exact substring search: attribute order, quotes and spacing in an expected text must
    // match the served markup.
    bool has(const std::string& text) const { return html.find(text) != std::string::npos; }
};

class WebSharePage : public ::testing::Test {
protected:
    // The target goes out as given, so special characters in a query must already be
    // percent-encoded by the caller.
    Page get(const std::string& target) {
        httplib::Result result = stack.http->Get(target.c_str());
        if (!result) return {};
        return {result->status, result->body, result->get_header_value("Content-Type")};
    }

    // A room opened by a player with this nickname under that rule.
    webtest::store::Room openRoom(const std::string& nickname, const webtest::store::RuleWords& rule) {
        // The sign-in code is derived from the nickname, so different nicknames use different
        // codes. Calling value() on both results means a failed setup never hands a test a made-up
        // room.
        webtest::store::IssuedAccount owner = stack.db->accounts().signInWeChat("code-" + nickname, nickname, 1).value();
        return stack.db->rooms().createRoom(owner.account.userId, rule, 1).value();
    }

    WebStack stack;
};

TEST_F(WebSharePage, AnOpenRoomShowsItsNumberRulesAndTheLinkIntoTheClient) {
    // Compared with the list expected below: the first word picks the game, the second is the
    // number of rounds, the third the way of winning, and the rest switch options on. The fifth
    // and eighth are 0, so 卡子 and 般般高 must be missing.
    webtest::store::Room room = openRoom("阿强", {1, 8, 1, 1, 0, 1, 1, 0});
    const std::string number = std::to_string(room.roomNumber);
    Page page = get("/AKFW?roomid=" + number);
    EXPECT_EQ(page.status, 200);
    EXPECT_EQ(page.contentType, "text/html; charset=utf-8");
    EXPECT_TRUE(page.has("<p class=\"number\" id=\"room-number\">" + number + "</p>")) << page.html;
    EXPECT_TRUE(page.has("阿强 邀请你加入房间"));
    // The closing tag belongs to the expected text: it proves that nothing follows the last
    // option.
    EXPECT_TRUE(page.has("<li>Vesho麻将</li><li>8局</li><li>带混自摸胡</li><li>缺门</li><li>连九</li><li>大将抹</li></ul>"))
        << page.html;
    EXPECT_TRUE(page.has("href=\"tavuan://room?roomid=" + number + "\""));

    EXPECT_EQ(get("/share/room?roomid=" + number).html, page.html) << "DingTalk and Alipay links show the same room";
}

TEST_F(WebSharePage, ARoomThatIsNoLongerOpenSaysSoAndOffersNoWayIn) {
    webtest::store::Room room = openRoom("owner", {0, 4, 0, 0, 0, 0, 0, 0});
    ASSERT_TRUE(stack.db->rooms().setState(room.roomId, webtest::store::RoomState::Closed));
    // A room closed a moment ago and a number that was not opened here must get the same
    // treatment, so both run through the same checks.
    for (const std::string& number : {std::to_string(room.roomNumber), std::string("999999")}) {
        Page page = get("/AKFW?roomid=" + number);
        EXPECT_EQ(page.status, 404) << number;
        EXPECT_TRUE(page.has("id=\"room-closed\"")) << number;
        // Neither a link into the room nor an echo of the query may remain; only the general link
        // that opens the client is offered.
        EXPECT_FALSE(page.has("roomid=")) << number;
        EXPECT_TRUE(page.has("href=\"tavuan://open\"")) << number;
    }
}

TEST_F(WebSharePage, LinksThatNameNoRoomGetAPlainAnswer) {
    // Covers letters, zero, a negative number, a space inside the digits (12%2034 decodes to "12
    // 34"), ten digits, and a quote with a semicolon. These get 400, while a well-formed number
    // without an open room, such as 999999 above, gets 404.
    for (const char* query : {"roomid=abc", "roomid=0", "roomid=-5", "roomid=12%2034", "roomid=1234567890",
                              "roomid=1%27%3Bdrop"}) {
        Page page = get(std::string("/AKFW?") + query);
        EXPECT_EQ(page.status, 400) << query;
        EXPECT_FALSE(page.has("roomid=")) << query;
    }
    // Leaving the parameter out is no error: both addresses then serve the same general page with
    // status 200.
    Page general = get("/share/room");
    EXPECT_EQ(general.status, 200);
    EXPECT_TRUE(general.has("href=\"tavuan://open\""));
    EXPECT_EQ(get("/AKFW").html, general.html);
    EXPECT_EQ(get("/share/other").status, 404);
}

TEST_F(WebSharePage, TheInvitationPageShowsTheCode) {
    const uint32_t inviter = stack.signIn("wx-inviter").first;
    // The code is a fixed base plus the user id, so the server can work out either one from the
    // other.
    const std::string code = std::to_string(webtest::store::kGameIdBase + inviter);
    // The code, or a link of before with the bare user id: the page shows the code.
    for (const std::string& linked : {code, std::to_string(inviter)}) {
        Page page = get("/share/invite?code=" + linked);
        EXPECT_EQ(page.status, 200) << linked;
        EXPECT_TRUE(page.has("id=\"invitation-code\">" + code + "<")) << linked;
    }
    // A code that belongs to nobody and a missing code both give 404, unlike the room address,
    // which has a general page to fall back on.
    EXPECT_EQ(get("/share/invite?code=424242").status, 404);
    EXPECT_EQ(get("/share/invite").status, 404);
}

TEST_F(WebSharePage, PlayersTextsAreShownAsText) {
    // The nickname holds all five characters that XML escapes. In the expected text each is
    // escaped exactly once: escaping the ampersand after the others would turn &lt; into &amp;lt;
    // and fail.
    webtest::store::Room room = openRoom("<img src=x onerror=alert(1)>&\"'", {0, 4, 0, 0, 0, 0, 0, 0});
    Page page = get("/AKFW?roomid=" + std::to_string(room.roomNumber));
    // This also means the room page can have no img element of its own; adding one would break the
    // check without any nickname being at fault.
    EXPECT_FALSE(page.has("<img")) << page.html;
    EXPECT_TRUE(page.has("&lt;img src=x onerror=alert(1)&gt;&amp;&quot;&apos; 邀请你加入房间"));
}

// Calls the functions directly, without a server. The third word chooses between 点炮胡 and 带混自摸胡, so
// one of them is listed either way, while the five words after it add a name only when set.
TEST(ShareRules, EveryOptionIsNamedInTheTablesOrder) {
    using server::web::ruleDescription;
    EXPECT_EQ(ruleDescription({0, 4, 0, 0, 0, 0, 0, 0}), (std::vector<std::string>{"Qelaro麻将", "4局", "点炮胡"}));
    EXPECT_EQ(ruleDescription({1, 8, 0, 1, 1, 1, 1, 1}),
              (std::vector<std::string>{"Vesho麻将", "8局", "点炮胡", "缺门", "卡子", "连九", "大将抹", "般般高"}));
    // Room number 0 stands for no room and gives the link that merely opens the client.
    EXPECT_EQ(server::web::appLinkForRoom(0), "tavuan://open");
    EXPECT_EQ(server::web::appLinkForRoom(654321), "tavuan://room?roomid=654321");
}

TEST_F(WebSharePage, ABrowserShowsTheRoomAndItsLinkIntoTheClient) {
    testsupport::HeadlessBrowser browser;
    // A machine without a usable browser skips the test and reports what is missing, so this is
    // not counted as a failure.
    if (!browser.available()) GTEST_SKIP() << browser.missing();
    webtest::store::Room room = openRoom("阿强", {0, 4, 1, 1, 0, 0, 0, 0});
    const std::string number = std::to_string(room.roomNumber);
    std::optional<std::string> dom = browser.dumpDom(stack.web->baseUrl() + "/AKFW?roomid=" + number);
    ASSERT_TRUE(dom) << "the browser did not load the page";
    EXPECT_NE(dom->find("<p class=\"number\" id=\"room-number\">" + number + "</p>"), std::string::npos) << *dom;
    EXPECT_NE(dom->find("<li>Qelaro麻将</li><li>4局</li><li>带混自摸胡</li><li>缺门</li>"), std::string::npos) << *dom;
    std::smatch link;
    // The match keeps iterators into the text held by dom, so that string must stay alive and
    // unchanged until link[1] has been read.
    ASSERT_TRUE(std::regex_search(*dom, link, std::regex("<a class=\"button\" id=\"open-in-app\" href=\"([^\"]+)\"")))
        << *dom;
    EXPECT_EQ(link[1].str(), "tavuan://room?roomid=" + number);
}

}  // namespace

namespace {

TEST_F(WebSharePage, TheIconTheShareTextsNameIsAPicture) {
    webtest::Json share = stack.callJson("GetShareInfo", {{"kindid", "130"}});
    const std::string img = webtest::Json::textOf(share.root(), "img");
    const std::string base = stack.web->baseUrl();
    // With start position 0, rfind can only match at the very beginning, so the result is 0 or
    // npos. The prefix must be certain before it is cut off to get the path for the request.
    ASSERT_EQ(img.rfind(base, 0), 0u) << img;
    Page icon = get(img.substr(base.size()));
    ASSERT_EQ(icon.status, 200);
    EXPECT_EQ(icon.contentType, "image/png");
    // The body is binary and may contain zero bytes, so its length is passed along instead of
    // relying on a terminator.
    std::optional<engine::Bitmap> picture =
        engine::decodeImage(reinterpret_cast<const uint8_t*>(icon.html.data()), icon.html.size());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), server::web::kShareIconSize);
    EXPECT_EQ(picture->height(), server::web::kShareIconSize);
    // Drawn, not blank: the middle is the tile's red centre, the corners are left transparent.
    const int size = server::web::kShareIconSize;
    // The sample point is given as a percentage of the size, so it follows a change of
    // kShareIconSize. Pixels are stored with colour multiplied by alpha; undoing that keeps a
    // partly transparent pixel from looking darker than it is.
    const engine::Rgba middle = engine::unpremultiply(picture->at(size * 55 / 100, size * 48 / 100));
    EXPECT_GT(middle.r, 150);
    EXPECT_LT(middle.g, 90);
    EXPECT_EQ(engine::alphaOf(picture->at(0, 0)), 0);
}

}  // namespace
