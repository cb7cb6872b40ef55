/*
 * Tests the invitation rewards through the running web service: a player enters another player's
 * code and gets cards at once, and the inviter later claims cards for the friends bound that way.
 * The fixture registers four guest accounts in the stack's store, and its helpers turn an account
 * into the parameters of a SOAP call and return the parsed answer. Tests change state through
 * those calls, then compare the answers with balances and bindings read directly from the store.
 * An account starts with 10 cards, so an expected balance of 14 means that 4 were granted.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

#include "app/Base64.h"
#include "tests/server/WebTestSupport.h"

using webtest::Json;
using webtest::WebStack;

namespace {

// The amounts are 3 cards for the player who enters a code, 2 to the inviter per bound friend, 5
// more once that friend has played, and a bonus of 10 tied to the maximum number of friends. With
// maxFriends 1 and that one friend having played, the inviter is owed 2 + 5 + 10 = 17.
server::web::WebSettings invitationSettings(const std::filesystem::path& dir, int64_t maxFriends = 10) {
    server::web::WebSettings settings = webtest::testSettings(dir);
    settings.invitation = {true, 3, 2, 5, 10, maxFriends};
    return settings;
}

class WebInvitation : public ::testing::Test {
protected:
    // The limit is a constructor argument because the settings are handed over when the stack is
    // built; a derived fixture can pick another value but a test body can't.
    explicit WebInvitation(int64_t maxFriends = 10) : stack(invitationSettings(data.path(), maxFriends)) {
        for (auto* account : {&inviter, &friendB, &friendC, &stranger}) {
            webtest::store::IssuedAccount issued = stack.db->accounts().registerGuest("machine").value();
            *account = issued.account;
            // The secret arrives with the registration result, and as() looks it up by user id to
            // build the pwd parameter of later calls.
            secrets[account->userId] = issued.secret;
        }
    }

    // The caller's id and stored password, as the client sends them.
    webtest::Params as(const webtest::store::Account& who) {
        return {{"userid", std::to_string(who.userId)}, {"pwd", secrets[who.userId]}};
    }
    // The retcode is left unchecked, since tests use this for refused codes as well as accepted
    // ones; progress() below does expect success.
    Json bind(const webtest::store::Account& who, const std::string& code) {
        webtest::Params params = as(who);
        params.push_back({"codeid", code});
        return stack.callJson("GetBindReward1", params);
    }
    Json claim(const webtest::store::Account& who) { return stack.callJson("GetBindReward2", as(who)); }
    Json progress(const webtest::store::Account& who) {
        Json json = stack.callJson("GetBindProgress", as(who));
        EXPECT_EQ(json.retcode(), 1);
        return json;
    }
    // The code a player is shown: the public number of the lobby's "ID:".
    static std::string code(const webtest::store::Account& who) { return std::to_string(who.gameId); }

    // The player finishes a round of a match with three others.
    void plays(const webtest::store::Account& who) {
        // One recorded round is enough for the player to count as having played; the match is
        // never finished. The stranger fills the other three chairs, so none of the invited
        // friends is marked by accident. A failed ASSERT here leaves this helper but not the
        // calling test.
        webtest::store::RuleWords rule{0, 4, 0, 0, 0, 0, 0, 0};
        std::optional<webtest::store::Room> room = stack.db->rooms().createRoom(who.userId, rule, 1);
        ASSERT_TRUE(room);
        std::array<webtest::store::SeatedPlayer, 4> seated{
            {{who.userId, who.nickname}, {stranger.userId, "s"}, {stranger.userId, "s"}, {stranger.userId, "s"}}};
        std::optional<int64_t> match = stack.db->records().beginMatch(room->roomId, seated);
        ASSERT_TRUE(match);
        webtest::store::RoundRecord round;
        round.matchId = *match;
        round.roundIndex = 1;
        ASSERT_TRUE(stack.db->records().recordRound(round, {}));
    }

    // Must stay declared before stack: members are initialised in declaration order, and the
    // initialiser of stack reads data.path().
    testsupport::TempDir data;
    WebStack stack;
    webtest::store::Account inviter, friendB, friendC, stranger;
    std::map<uint32_t, std::string> secrets;
};

// Lowers the limit to one friend, so that the second binding already falls outside the rewards and
// the bonus is within reach of a single player.
class WebInvitationOneFriend : public WebInvitation {
protected:
    WebInvitationOneFriend() : WebInvitation(1) {}
};

}  // namespace

TEST_F(WebInvitation, BindingAnInvitersCodeRewardsTheNewPlayerOnce) {
    Json bound = bind(friendB, code(inviter));
    EXPECT_EQ(bound.retcode(), 1);
    EXPECT_EQ(Json::intOf(bound.root(), "cardnum"), 3);
    EXPECT_EQ(stack.cardsOf(friendB.userId), 13);
    EXPECT_EQ(stack.db->service().inviterOf(friendB.userId), inviter.userId);

    // Both a repeat of the same code and a switch to another inviter are refused, so the first
    // binding stands and the 3 cards are not paid again: 10 + 3 stays 13.
    for (const auto* other : {&inviter, &friendC}) {
        Json again = bind(friendB, code(*other));
        EXPECT_EQ(again.retcode(), 0);
        EXPECT_FALSE(again.message().empty());
    }
    EXPECT_EQ(stack.cardsOf(friendB.userId), 13);
    EXPECT_EQ(stack.cardsOf(inviter.userId), 10) << "the inviter's cards wait to be claimed";
}

TEST_F(WebInvitation, ACodeIsThePublicNumberAndAnOldUserIdCodeStillNamesItsPlayer) {
    // Pins the numbering that the refused codes of the next test rely on, where 100000 and 100099
    // must belong to nobody.
    ASSERT_EQ(code(inviter), "100001");
    EXPECT_EQ(Json::textOf(progress(inviter).root()["userinfo"], "gameidx16"), "100001");
    // A code from before, the bare user id, binds the same inviter; the binding reads back as
    // the inviter's code.
    ASSERT_EQ(bind(friendB, std::to_string(inviter.userId)).retcode(), 1);
    EXPECT_EQ(stack.db->service().inviterOf(friendB.userId), inviter.userId);
    // The user id was typed, yet the answer holds the public number, so clients see one form of
    // code whichever was entered.
    EXPECT_EQ(Json::intOf(progress(friendB).root()["userinfo"], "codeid"), inviter.gameId);
    EXPECT_EQ(progress(inviter).root()["userinfo"]["friList"].Size(), 1u);
}

TEST_F(WebInvitation, CodesThatNameNoOtherPlayerAreRefused) {
    ASSERT_EQ(bind(friendB, code(inviter)).retcode(), 1);
    // Covers text that is no number, a valid code with a trailing quote, and numbers without a
    // player. 4294967296 is 2 to the power of 32, which would wrap to 0 if it were cut to 32 bits
    // before the lookup.
    const std::string refused[] = {"", "abc", "0", "-1", "1 OR 1=1", code(inviter) + "'", "99999999", "4294967296",
                                   "100000", "100099"};
    for (const std::string& typed : refused) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(bind(friendC, typed).retcode(), 0);
    }
    EXPECT_EQ(bind(friendC, code(friendC)).retcode(), 0) << "nobody invites themselves";
    EXPECT_EQ(bind(inviter, code(friendB)).retcode(), 0) << "no binding back to one's own friend";
    EXPECT_FALSE(stack.db->service().inviterOf(friendC.userId));
    EXPECT_FALSE(stack.db->service().inviterOf(inviter.userId));
    EXPECT_EQ(stack.cardsOf(friendC.userId), 10);
    // friendB is already bound to the inviter and may still invite others. This also shows that
    // the refusals above left friendC free to bind.
    EXPECT_EQ(bind(friendC, code(friendB)).retcode(), 1) << "a friend's code is a code like any other";
}

TEST_F(WebInvitation, ProgressListsFriendsWithEncodedNamesTheRewardsAndTheOwnCode) {
    ASSERT_EQ(bind(friendB, code(inviter)).retcode(), 1);
    // One day in seconds, which moves the second binding to 2024-06-02 and lets the dates below
    // prove the order of the list.
    stack.now += 86400;
    ASSERT_EQ(bind(friendC, code(inviter)).retcode(), 1);

    // Held in a named object because info, friends and config are references into its document.
    Json json = progress(inviter);
    const rapidjson::Value& info = json.root()["userinfo"];
    ASSERT_TRUE(info.IsObject());
    const rapidjson::Value& friends = info["friList"];
    ASSERT_TRUE(friends.IsArray());
    ASSERT_EQ(friends.Size(), 2u);
    const webtest::store::Account* expected[] = {&friendB, &friendC};
    const char* dates[] = {"2024-06-01", "2024-06-02"};
    for (rapidjson::SizeType i = 0; i < 2; ++i) {
        EXPECT_EQ(base64_decode(Json::textOf(friends[i], "name")), expected[i]->nickname);
        EXPECT_EQ(Json::textOf(friends[i], "addtimeStr"), dates[i]);
        EXPECT_FALSE(Json::flagOf(friends[i], "played"));
    }
    const rapidjson::Value& config = info["config"];
    EXPECT_EQ(Json::intOf(config, "reward1"), 3);
    EXPECT_EQ(Json::intOf(config, "reward2"), 2);
    EXPECT_EQ(Json::intOf(config, "reward3"), 5);
    EXPECT_EQ(Json::intOf(config, "reward4"), 10);
    EXPECT_EQ(Json::intOf(config, "max"), 10);
    EXPECT_EQ(Json::intOf(info, "userid"), inviter.userId);
    EXPECT_EQ(Json::textOf(info, "gameidx16"), code(inviter));
    // Two bound friends at 2 cards each are still to be claimed; cardnum counts what has been
    // claimed so far, hence 0, and codeid 0 means that no inviter is bound.
    EXPECT_EQ(Json::intOf(info, "overnum"), 4);
    EXPECT_EQ(Json::intOf(info, "cardnum"), 0);
    EXPECT_EQ(Json::intOf(info, "codeid"), 0);
    EXPECT_TRUE(Json::flagOf(info, "showbind"));
    EXPECT_FALSE(Json::flagOf(info, "played"));

    Json boundJson = progress(friendB);
    const rapidjson::Value& bound = boundJson.root()["userinfo"];
    EXPECT_FALSE(Json::flagOf(bound, "showbind"));
    EXPECT_EQ(Json::intOf(bound, "codeid"), inviter.gameId) << "the inviter's code";
    EXPECT_EQ(bound["friList"].Size(), 0u);

    // The password is genuine but belongs to another account, so an unknown user id must fail by
    // itself.
    EXPECT_EQ(stack.callJson("GetBindProgress", {{"userid", "777777"}, {"pwd", secrets[inviter.userId]}}).retcode(), 0);
}

TEST_F(WebInvitation, ProgressBindingAndClaimsActOnlyWithThePlayersOwnPassword) {
    ASSERT_EQ(bind(friendB, code(inviter)).retcode(), 1);
    const int64_t inviterCards = stack.cardsOf(inviter.userId);
    // None of these is right for the inviter or for friendC, who share the list below. The last
    // two are near misses: another player's real secret, and the inviter's own with one character
    // added.
    const std::string others[] = {"", "0123456789abcdef0123456789abcdef", secrets[friendB.userId],
                                  secrets[inviter.userId] + "0"};
    for (const std::string& password : others) {
        SCOPED_TRACE("pwd " + password);
        const webtest::Params claimer = {{"userid", std::to_string(inviter.userId)}, {"pwd", password}};
        Json claimed = stack.callJson("GetBindReward2", claimer);
        EXPECT_EQ(claimed.retcode(), 0);
        EXPECT_FALSE(claimed.message().empty());
        EXPECT_EQ(stack.callJson("GetBindProgress", claimer).retcode(), 0) << "a player's friends are private";
        Json bound = stack.callJson("GetBindReward1", {{"userid", std::to_string(friendC.userId)}, {"pwd", password}, {"codeid", code(inviter)}});
        EXPECT_EQ(bound.retcode(), 0);
    }
    EXPECT_EQ(stack.cardsOf(inviter.userId), inviterCards);
    EXPECT_FALSE(stack.db->service().inviterOf(friendC.userId));
    EXPECT_EQ(Json::intOf(progress(inviter).root()["userinfo"], "overnum"), 2) << "what is owed is still owed";

    // The form without a password is not a call of these methods any more.
    for (const char* method : {"GetBindProgress", "GetBindReward2"}) {
        // A missing parameter is a malformed call and ends in a SOAP fault with HTTP 500, whereas
        // the wrong passwords above got a regular answer with retcode 0.
        webtest::SoapReply reply = stack.post("/soap", webtest::envelope(method, {{"userid", std::to_string(inviter.userId)}}));
        EXPECT_EQ(reply.status, 500) << method;
        EXPECT_EQ(webtest::faultCode(reply.body), "soap:Client") << method;
    }
    // The debt of 2 cards is still payable in full, so the refused claims did not use it up.
    EXPECT_EQ(claim(inviter).retcode(), 1);
    EXPECT_EQ(stack.cardsOf(inviter.userId), inviterCards + 2);
}

TEST_F(WebInvitation, EveryRewardIsClaimedOnceAndPlayingEarnsMore) {
    ASSERT_EQ(bind(friendB, code(inviter)).retcode(), 1);
    ASSERT_EQ(bind(friendC, code(inviter)).retcode(), 1);
    EXPECT_EQ(claim(stranger).retcode(), 0) << "nothing owed";

    Json first = claim(inviter);
    EXPECT_EQ(first.retcode(), 1);
    // Two friends at 2 cards each; neither has played yet.
    EXPECT_EQ(Json::intOf(first.root(), "cardnum"), 4);
    EXPECT_EQ(stack.cardsOf(inviter.userId), 14);
    EXPECT_EQ(claim(inviter).retcode(), 0);
    EXPECT_EQ(stack.cardsOf(inviter.userId), 14);

    plays(friendB);
    Json after = progress(inviter);
    const rapidjson::Value& info = after.root()["userinfo"];
    // Only the 5 cards for friendB's play are new, because the 4 from the bindings were already
    // claimed. The claim below takes the balance from 14 to 19 and the claimed total from 4 to 9.
    EXPECT_EQ(Json::intOf(info, "overnum"), 5);
    EXPECT_EQ(Json::intOf(info, "cardnum"), 4);
    EXPECT_TRUE(Json::flagOf(info["friList"][0], "played"));
    EXPECT_FALSE(Json::flagOf(info["friList"][1], "played"));
    EXPECT_EQ(Json::intOf(claim(inviter).root(), "cardnum"), 5);
    EXPECT_EQ(stack.cardsOf(inviter.userId), 19);
    EXPECT_EQ(Json::intOf(progress(inviter).root()["userinfo"], "cardnum"), 9);
}

TEST_F(WebInvitationOneFriend, OnlyTheFirstFriendsCountAndTheBonusComesOnce) {
    ASSERT_EQ(bind(friendB, code(inviter)).retcode(), 1);
    ASSERT_EQ(bind(friendC, code(inviter)).retcode(), 1);
    // friendC bound second and the limit is 1, so this play adds nothing and 2 cards stay owed.
    plays(friendC);
    EXPECT_EQ(Json::intOf(progress(inviter).root()["userinfo"], "overnum"), 2) << "friendC is past the maximum";
    plays(friendB);
    // The binding, the play and the bonus fall due together; claimed at once they take the balance
    // from 10 to 27.
    EXPECT_EQ(Json::intOf(progress(inviter).root()["userinfo"], "overnum"), 2 + 5 + 10);
    EXPECT_EQ(Json::intOf(claim(inviter).root(), "cardnum"), 17);
    EXPECT_EQ(claim(inviter).retcode(), 0);
    EXPECT_EQ(stack.cardsOf(inviter.userId), 27);
}

TEST_F(WebInvitation, ClaimsAtTheSameTimeGrantOnlyOnce) {
    ASSERT_EQ(bind(friendB, code(inviter)).retcode(), 1);
    ASSERT_EQ(bind(friendC, code(inviter)).retcode(), 1);
    // Sums the cards reported by successful claims, so a double grant shows up in the answers as
    // well as in the balance.
    std::atomic<int64_t> credited{0};
    std::vector<std::thread> claimers;
    for (int i = 0; i < 4; ++i) {
        claimers.emplace_back([&] {
            // A client per thread lets the four posts overlap instead of queueing on one
            // connection.
            httplib::Client client("127.0.0.1", stack.web->port());
            httplib::Result result = client.Post(
                "/soap", webtest::envelope("GetBindReward2", as(inviter)), "text/xml; charset=utf-8");
            if (result) {
                Json json(webtest::resultText(result->body).value_or(""));
                if (json.ok() && json.root()["Retcode"].GetInt() == 1) {
                    credited += json.root()["cardnum"].GetInt64();
                }
            }
        });
    }
    // The threads capture locals by reference, and the total is complete only when the last of
    // them has ended.
    for (std::thread& claimer : claimers) {
        claimer.join();
    }
    // One claim gets the whole 2 x 2 = 4 cards and the other three get nothing; two granted claims
    // would give 8 here and 18 in the balance.
    EXPECT_EQ(credited.load(), 4);
    EXPECT_EQ(stack.cardsOf(inviter.userId), 14);
}

TEST_F(WebInvitation, TheInvitationShareCarriesTheOwnCode) {
    Json json = stack.callJson("GetBindShare", {{"userid", std::to_string(inviter.userId)}});
    EXPECT_EQ(json.retcode(), 1);
    EXPECT_NE(Json::textOf(json.root(), "detail").find(code(inviter)), std::string::npos);
    // The placeholder in the configured text has to be replaced by the code, not sent along with
    // it.
    EXPECT_EQ(Json::textOf(json.root(), "detail").find("%CODE%"), std::string::npos);
    EXPECT_EQ(Json::textOf(json.root(), "url"), stack.web->baseUrl() + "/share/invite?code=" + code(inviter));
    EXPECT_FALSE(Json::textOf(json.root(), "title").empty());
    EXPECT_FALSE(Json::textOf(json.root(), "img").empty());
    EXPECT_EQ(stack.callJson("GetBindShare", {{"userid", "0"}}).retcode(), 0);
}

// Builds its own stack instead of using the fixture, whose settings switch the programme on.
TEST(WebInvitationClosed, NoBindingWhileTheProgrammeIsOff) {
    testsupport::TempDir data;
    server::web::WebSettings settings = webtest::testSettings(data.path());
    settings.invitation.enabled = false;
    WebStack stack(settings);
    webtest::store::Account a = stack.db->accounts().registerGuest("m").value().account;
    webtest::store::IssuedAccount b = stack.db->accounts().registerGuest("m").value();
    const std::string bId = std::to_string(b.account.userId);
    // Player, password and code are all in order, as a bare user id is accepted while the
    // programme runs, so the switch alone explains the refusal.
    Json json = stack.callJson("GetBindReward1", {{"userid", bId}, {"pwd", b.secret}, {"codeid", std::to_string(a.userId)}});
    EXPECT_EQ(json.retcode(), 0);
    EXPECT_FALSE(stack.db->service().inviterOf(b.account.userId));
    Json info = stack.callJson("GetBindProgress", {{"userid", bId}, {"pwd", b.secret}});
    EXPECT_FALSE(Json::flagOf(info.root()["userinfo"], "showbind"));
}
