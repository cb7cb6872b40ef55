// The service's answers read by the client's own code: the result text pulled from the SOAP
// response by MallNetResultParser::parse, the method's parser, and for replays the replay record
// and the replay scene's reading of it.
#include <gtest/gtest.h>

#include "replay/ReplayRecord.h"
#include "replay/ReplayTextParser.h"
#include "services/MallNetResultParser.h"
#include "tests/server/WebTestSupport.h"

using P = MallNetResultParser;
using webtest::Params;

namespace {

// Sends a method's call to the service and hands the answer to the client's own parser, so a
// change of field names or formats on either side fails here. gtest builds a new fixture for every
// test, and with it a new stack.
class WebClientParsers : public ::testing::Test {
protected:
    // The client's dictionary of the method's answer; null when its parser refused it.
    ResultDictionaryPtr parsed(ResultDictionaryPtr (*parser)(const std::string&), const std::string& method,
                               const Params& params, const std::string& path = "/soap") {
        // The SOAP action is the namespace followed by the method name, and the envelope names the
        // same method.
        webtest::SoapReply reply =
            stack.post(path, webtest::envelope(method, params), std::string(server::web::kDefaultNamespace) + method);
        // These checks don't stop the helper, because it returns a value. Callers therefore assert
        // on the returned dictionary before they read from it.
        EXPECT_EQ(reply.status, 200) << method;
        std::string text = P::parse(reply.body);
        EXPECT_FALSE(text.empty()) << method;
        return parser(text);
    }

    webtest::WebStack stack;
};

}  // namespace

TEST_F(WebClientParsers, NoticeShareBindModeAndOffersReadAsTheScreensExpect) {
    ResultDictionaryPtr notice = parsed(&P::GetLogInAnnouncement, "new_GetLoginNotice", {{"typeid", "0"}, {"kindid", "130"}});
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->getInteger("isShow"), 1);
    EXPECT_FALSE(notice->getText("Notice").empty());

    // Both kind ids must be answered with a full set of share texts.
    for (const char* kind : {"130", "1301"}) {
        SCOPED_TRACE(kind);
        ResultDictionaryPtr share = parsed(&P::ResponseGetWeChatShareInfo, "GetShareInfo", {{"kindid", kind}});
        ASSERT_TRUE(share);
        // Only the presence of the keys is checked, not their wording.
        for (const char* key : {"title", "detail", "img", "url"}) {
            EXPECT_TRUE(share->hasText(key)) << key;
        }
    }

    ResultDictionaryPtr mode = parsed(&P::ResponseGetBindMode, "GetBindMode", {});
    ASSERT_TRUE(mode);
    EXPECT_TRUE(mode->getBool("Content"));

    // Offers and payments are posted to /pay, not to the default /soap. The parser numbers the
    // offers from 0, so the three of them end at Name2.
    ResultDictionaryPtr offers =
        parsed(&P::parsePriceInfoResult, "new_RequestProducts", {{"typeid", "1301"}, {"release", "2"}}, "/pay");
    ASSERT_TRUE(offers);
    EXPECT_EQ(offers->getInteger("PriceCount"), 3);
    EXPECT_EQ(offers->getText("Subject0"), "10");
    EXPECT_EQ(offers->getText("Gold0"), "6");
    EXPECT_EQ(offers->getText("Name2"), "100张房卡");

    // The order repeats the first offer read above: price 6 for 10 cards.
    uint32_t buyer = stack.signIn("wx-parser-buyer").first;
    ResultDictionaryPtr pay = parsed(&P::parseWechatPayResult, "Weinxinpay",
                                     {{"price", "6"}, {"cardnum", "10"}, {"userid", std::to_string(buyer)}, {"kindid", "1301"}},
                                     "/pay");
    ASSERT_TRUE(pay);
    EXPECT_EQ(pay->getText("Prepay_id").size(), 34u);
}

TEST_F(WebClientParsers, InvitationProgressAndRewardsReadAsTheScreenExpects) {
    // Both guests come straight from the store, which hands out the secret used as "pwd" below.
    webtest::store::IssuedAccount issuedInviter = stack.db->accounts().registerGuest("m").value();
    webtest::store::IssuedAccount issuedInvitee = stack.db->accounts().registerGuest("m").value();
    const webtest::store::Account& inviter = issuedInviter.account;
    const webtest::store::Account& invitee = issuedInvitee.account;
    const webtest::Params asInviter = {{"userid", std::to_string(inviter.userId)}, {"pwd", issuedInviter.secret}};
    // The invitee binds by sending the inviter's game id, not the user id. This has to come first,
    // since the progress and the claim below depend on it.
    ResultDictionaryPtr bound = parsed(&P::ResponseGetBindReward1, "GetBindReward1",
                                       {{"userid", std::to_string(invitee.userId)},
                                        {"pwd", issuedInvitee.secret},
                                        {"codeid", std::to_string(inviter.gameId)}});
    ASSERT_TRUE(bound);
    EXPECT_EQ(bound->getInteger("Retcode"), 1);
    EXPECT_EQ(bound->getInteger("cardnum"), 3);

    ResultDictionaryPtr progress =
        parsed(&P::ResponseGetBindProgress, "GetBindProgress", asInviter);
    ASSERT_TRUE(progress);
    // One friend has bound, so there is one cell, numbered 0. That friend has played no match,
    // hence Played0 is false.
    EXPECT_EQ(progress->getInteger("cellCount"), 1);
    EXPECT_EQ(progress->getText("name0"), invitee.nickname) << "decoded by the client";
    EXPECT_FALSE(progress->getBool("Played0"));
    EXPECT_EQ(progress->getInteger("configCount"), 5);
    EXPECT_EQ(progress->getInteger("config1"), 3) << "the invitee's reward";
    EXPECT_EQ(progress->getInteger("config0"), 2) << "per friend who bound";
    EXPECT_EQ(progress->getInteger("config3"), 5) << "per friend who played";
    EXPECT_EQ(progress->getInteger("config2"), 10) << "the bonus";
    EXPECT_EQ(progress->getInteger("config4"), 10) << "the maximum";
    // What the inviter can claim now: one friend bound at 2 cards makes 2. The 5 for a friend who
    // played is not added, and the claim below pays out the same 2.
    EXPECT_EQ(progress->getInteger("overnum"), 2);
    // The value is the game id in plain decimal, whatever the key's name suggests.
    EXPECT_EQ(progress->getText("gameidx16"), std::to_string(inviter.gameId));
    // The inviter has not bound to anyone, so the screen may still offer it and the bound code is
    // 0.
    EXPECT_TRUE(progress->getBool("showbind"));
    EXPECT_EQ(progress->getInteger("codeid"), 0);

    ResultDictionaryPtr claimed =
        parsed(&P::ResponseGetBindReward2, "GetBindReward2", asInviter);
    ASSERT_TRUE(claimed);
    EXPECT_EQ(claimed->getInteger("cardnum"), 2);

    ResultDictionaryPtr share = parsed(&P::ResponseGetBindShare, "GetBindShare", {{"userid", std::to_string(inviter.userId)}});
    ASSERT_TRUE(share);
    EXPECT_EQ(share->getInteger("Retcode"), 1);
}

// Walks the way the client's screens do, from the match list to the rounds of a match, to a
// round's replay, and then to the same replay through a share code. Each request takes its numbers
// from the answer before it, and the results are compared with the records the match left in the
// store.
TEST_F(WebClientParsers, HistoryRoundsAndReplaysOfARobotMatchReadAsTheScreensExpect) {
    std::array<webtest::store::SeatedPlayer, 4> seated;
    std::array<std::string, 4> passwords;
    for (size_t chair = 0; chair < 4; ++chair) {
        // A sign-in is needed for each seat because the requests below carry that player's own
        // password.
        auto [userId, password] = stack.signIn("wx-parsers-" + std::to_string(chair));
        seated[chair] = {userId, stack.db->accounts().findById(userId)->nickname};
        passwords[chair] = password;
    }
    webtest::StoredMatch match = webtest::playRobotMatch(*stack.db, seated, webtest::fourRoundRule(1), 77);
    ASSERT_EQ(match.rounds.size(), 4u);
    // The viewer sits in chair 3. A seat other than 0 shows that the replay really is turned to
    // whoever asks for it.
    const Params viewer = {{"UserID", std::to_string(seated[3].userId)}, {"PWD", passwords[3]}};

    ResultDictionaryPtr history = parsed(&P::ResponseGetRecordRoomGameList, "GetRecordQERoomGameList", viewer);
    ASSERT_TRUE(history);
    ASSERT_EQ(history->getInteger("cellCount"), 1);
    ResultDictionary* entry = history->getDictionary("scoreList_0");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->getText("GameNum"), std::to_string(match.matchId));
    EXPECT_EQ(entry->getInteger("RoomNum"), static_cast<int32_t>(match.roomNumber));
    EXPECT_EQ(entry->getInteger("CityType"), 1);
    // The answer's keys count seats from 1, so chair 3 is UserID_4, and UserName_2 further down is
    // chair 1.
    EXPECT_EQ(entry->getInteger("UserID_4"), static_cast<int32_t>(seated[3].userId));

    // Match and room number are taken from the parsed list rather than from the stored match, so a
    // number damaged on its way through the client would make the next request fail.
    Params matchParams = viewer;
    matchParams.emplace_back("GameNum", entry->getText("GameNum"));
    matchParams.emplace_back("RoomNum", std::to_string(entry->getInteger("RoomNum")));
    ResultDictionaryPtr rounds = parsed(&P::ResponseGetRecordRoomGameInfo, "GetRecordQERoomGameInfo", matchParams);
    ASSERT_TRUE(rounds);
    ASSERT_EQ(rounds->getInteger("infoListCount"), 4);
    ASSERT_NE(rounds->getDictionary("userList"), nullptr);
    EXPECT_EQ(rounds->getDictionary("userList")->getText("UserName_2"), seated[1].nickname);

    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ResultDictionary* row = rounds->getDictionary("infoList_" + std::to_string(i));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->getInteger("IsMissed"), 0);
        Params roundParams = matchParams;
        // PlayNum is taken from the row too, so the round asked for is the one the client would
        // show there.
        roundParams.emplace_back("PlayNum", std::to_string(row->getInteger("PlayNum")));
        ResultDictionaryPtr answer = parsed(&P::ResponseGetRepInfo, "GetRecordQERoomOutDate", roundParams);
        ASSERT_TRUE(answer);
        auto record = engine::RefPtr<TAVU_RepInfo>::adopt(TAVU_RepInfo::createWithNoAutoRelease(answer.get()));
        ASSERT_TRUE(record);
        // Row i is compared with stored round i, so the list has to be in the order of play.
        const webtest::store::RoundRecord& stored = match.rounds[static_cast<size_t>(i)];
        EXPECT_EQ(record->getPlayNum(), stored.roundIndex);
        EXPECT_EQ(record->getRoomNum(), static_cast<int32_t>(match.roomNumber));
        // The deal and the steps must reach the client exactly as they were stored, since the
        // replay is parsed from these two texts.
        EXPECT_EQ(record->gethandCard(), stored.dealText);
        EXPECT_EQ(record->getoutCard(), stored.stepText);
        ASSERT_EQ(record->getUsers().size(), 4u);

        ParsedReplay replay = parseReplay(*record);
        EXPECT_TRUE(replay.prompts.empty());
        // The request carried the credentials of chair 3, and the view follows them.
        EXPECT_EQ(replay.viewChair, 3);
        EXPECT_EQ(replay.banker, stored.banker);
        EXPECT_EQ(replay.playerCount, 4);
        // This is the 1 given to fourRoundRule, which CityType in the list showed as well.
        EXPECT_EQ(replay.settings.gameKind, 1);
        EXPECT_EQ(replay.hands[stored.banker].size(), 14u);
        EXPECT_FALSE(replay.steps.empty());
        EXPECT_EQ(replay.finalScores, stored.scores);

        // The code is made for chair 3 and opened by chair 2.
        ResultDictionaryPtr code = parsed(&P::ResponseGetRecordRoomOutDateShareInfo, "GetRecordQERoomOutDateShareInfo", roundParams);
        ASSERT_TRUE(code);
        // Neither match, room nor round is sent here; the code alone has to lead to the right
        // round.
        Params byCode = {{"UserID", std::to_string(seated[2].userId)}, {"PWD", passwords[2]}, {"ShareCode", code->getText("Content")}};
        ResultDictionaryPtr shared = parsed(&P::ResponseGetRepInfo, "GetRecordQERoomOutDateByShareCode", byCode);
        ASSERT_TRUE(shared);
        auto sharedRecord = engine::RefPtr<TAVU_RepInfo>::adopt(TAVU_RepInfo::createWithNoAutoRelease(shared.get()));
        ASSERT_TRUE(sharedRecord);
        EXPECT_EQ(parseReplay(*sharedRecord).viewChair, 2) << "the seat of whoever opened the code";
        // Only the point of view changes with the reader; the steps stay those of the stored
        // round.
        EXPECT_EQ(sharedRecord->getoutCard(), stored.stepText);
    }
}
