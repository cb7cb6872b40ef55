/*
 * Checks the account methods of the web service through its SOAP calls: signing in with a WeChat
 * code, the password each sign-in gives out, the acknowledgement of a mobile registration, and the
 * cap on new accounts. Answers are judged by their return code, and the store is read directly
 * where the point is that no account was made. Every test has its own stack, so accounts and rate
 * counts don't carry over.
 */
#include <gtest/gtest.h>

#include "tests/server/WebTestSupport.h"

using webtest::Json;
using webtest::WebStack;

namespace {

webtest::Params listParams(uint32_t userId, const std::string& password) {
    return {{"UserID", std::to_string(userId)}, {"PWD", password}};
}

}  // namespace

// Alice signs in twice and Bob once. The record list serves as the probe for a password, since it
// answers 1 only when the id and the password belong together.
TEST(WebAccount, AWeChatCodeStandsForOneAccountAndEverySignInIssuesAFreshPassword) {
    WebStack stack;
    auto [first, firstPassword] = stack.signIn("wx-code-alice");
    auto [again, secondPassword] = stack.signIn("wx-code-alice");
    auto [other, otherPassword] = stack.signIn("wx-code-bob");
    EXPECT_GT(first, 0u);
    EXPECT_EQ(again, first);
    EXPECT_NE(other, first);
    EXPECT_EQ(firstPassword.size(), 32u);
    EXPECT_NE(secondPassword, firstPassword);
    EXPECT_NE(otherPassword, secondPassword);

    // Only the latest password opens the account's records.
    EXPECT_EQ(stack.callJson("GetRecordQERoomGameList", listParams(first, secondPassword)).retcode(), 1);
    EXPECT_EQ(stack.callJson("GetRecordQERoomGameList", listParams(first, firstPassword)).retcode(), 0);
    EXPECT_EQ(stack.callJson("GetRecordQERoomGameList", listParams(other, secondPassword)).retcode(), 0);
    // Read after two sign-ins, so a starting grant of 10 cards paid out at each of them would show
    // as 20.
    EXPECT_EQ(stack.cardsOf(first), 10);
}

TEST(WebAccount, ACodeThatIsNoCodeGetsAMessageAndNoAccount) {
    WebStack stack;
    // The two ends of the length range: no code at all, and 257 characters.
    for (const std::string& code : {std::string(), std::string(257, 'c')}) {
        Json json = stack.callJson("UserLoginWithWX", {{"kindid", "130"}, {"siteid", "0"}, {"Code", code}});
        EXPECT_EQ(json.retcode(), 0);
        EXPECT_FALSE(json.message().empty());
        EXPECT_FALSE(json.root().HasMember("UserID"));
    }
    // Relies on a new store giving its first account the id 1.
    EXPECT_FALSE(stack.db->accounts().findById(1));
}

TEST(WebAccount, MobileRegistrationIsAcknowledged) {
    WebStack stack;
    auto [userId, password] = stack.signIn("wx-code-carol");
    struct Case {
        std::string userId;
        std::string isReg;
        int64_t retcode;
    };
    // An id of 0 is acknowledged as well as a real one, while a negative id and one that is no
    // number get 0.
    const Case cases[] = {{"0", "1", 1}, {std::to_string(userId), "0", 1}, {"-5", "0", 0}, {"x", "0", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.userId);
        Json json = stack.callJson("AddMobileReg", {{"userid", c.userId},
                                                    {"kindid", "130"},
                                                    {"kindversion", "1.0.0"},
                                                    {"phone", "Desktop"},
                                                    {"placeid", "1"},
                                                    {"phoneversion", "Linux"},
                                                    {"machine", "m-1"},
                                                    {"isIOS", "0"},
                                                    {"IsReg", c.isReg}});
        EXPECT_EQ(json.retcode(), c.retcode);
    }
}

TEST(WebAccount, NewAccountsPerPeerAndMinuteAreCappedButKnownCodesSignInStill) {
    testsupport::TempDir data;
    server::web::WebSettings settings = webtest::testSettings(data.path());
    settings.newWeChatAccountsPerPeerPerMinute = 2;
    webtest::WebStack stack(settings);
    // All calls come from the same peer, so they count against one cap of 2.
    auto signIn = [&](const std::string& code) {
        return stack.callJson("UserLoginWithWX", {{"kindid", "130"}, {"siteid", "0"}, {"Code", code}});
    };
    EXPECT_EQ(signIn("wx-one").retcode(), 1);
    EXPECT_EQ(signIn("wx-two").retcode(), 1);
    webtest::Json refused = signIn("wx-three");
    EXPECT_EQ(refused.retcode(), 0);
    EXPECT_EQ(refused.message(), "注册过于频繁，请稍后再试");
    // The refusal has to come before the account is made, or the code would be known at the next
    // try and pass the cap.
    EXPECT_FALSE(stack.db->accounts().userForWeChatCode("wx-three"));
    EXPECT_EQ(signIn("wx-one").retcode(), 1) << "a known code makes no account";
}
