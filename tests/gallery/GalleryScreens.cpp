/*
 * Holds the table of sessions that leads the client through its screens, and turns its entries
 * into UI scripts. A function per session gives the server options, stored settings and screens,
 * with small helpers for step sequences that several sessions need. The screens of a session form
 * one chain: steps start from whatever the screen before left open, so they often begin by closing
 * its dialog. Moving, removing or changing a screen therefore affects the ones after it. The
 * script builders at the end join the chain into the text a runner plays, with a shot after each
 * screen's steps.
 */
#include "tests/gallery/GalleryScreens.h"

#include "tests/support/FrontEndScripts.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WallFiles.h"

namespace gallery {
namespace {

// A table on a scripted wall: robots sit down at once, nothing is played for the local player.
std::vector<std::string> wallTable(const std::string& file) {
    // The long claim time-out keeps an operation prompt open while other steps run and pictures
    // are taken, as in the Vesho match, where chat and voice are shown before the win is accepted.
    return {"--wall", testsupport::wallFile(file).string(), "--robot-wait-ms", "100", "--claim-timeout-ms", "60000", "--turn-timeout-ms", "-1"};
}

// From the lobby: a room of four rounds with wins on a discard, under the city of that box.
std::string createRoom(const std::string& cityBox) {
    // It ends with the tap that creates the room and doesn't wait for the table, so callers add a
    // wait for whatever they expect next: the room number, the pao choice, a win prompt or the
    // address warning.
    return "tap BtnCreateRoom\nwait BtnCreate\nsleep 0.5\ntap " + cityBox + "\ntap CkbJu0\ntap CkbHu0\ntap BtnCreate\n";
}

// A Qelaro room with wins on a discard, its pao choice confirmed, up to the local player's first
// discard.
std::string qelaroToFirstDiscard() {
    // Signing in is part of these steps, so they fit only at the start of a session's first
    // screen.
    return testsupport::kFirstSignInScript + createRoom("gametypebox1") + "wait BtnSure 20\nsleep 0.3\ntap BtnSure\n" +
           "wait-discard 20\n";
}

// The first tap raises the tile and the second discards it: "37" gives two lines "tap-tile 37".
// The Qelaro table splits the same pair over two screens to picture the raised tile.
std::string discardTile(const std::string& tile) { return "tap-tile " + tile + "\ntap-tile " + tile + "\n"; }

// The dealt winning hand of a round taken, the round result shown.
const std::string kWinAtTheDeal = "wait huMenuItem 20\nsleep 0.3\ntap huMenuItem\nwait GameOneEndLayer 20\nsleep 1\n";

// Walks from the splash to a table on a client with no stored settings, which is why the
// disclaimer appears. The splash has no steps, so its shot is the script's first line. Robots are
// kept away so that the owner still sits alone in the table pictures. Digits carry over between
// screens as well: the join screen types 1, 2, 3 and the next one adds 0, 0, 0, so the client asks
// for room 123000 and gets the message box.
GallerySession firstStart() {
    // The values are matched to the struct by position: name, title, server options, settings,
    // screens, guest steps. An empty pair of braces or an empty string keeps the place of a part
    // the session doesn't use.
    return {"first-start",
            "First start, lobby and its dialogs",
            // The payment sandbox's page, for the desktop's WeChat payment sheet.
            {"--robot-wait-ms", "-1", "--payment-completion", "on"},
            {},
            {
                {"splash", "Splash", ""},
                {"disclaimer", "Disclaimer (first start only)",
                 "wait comformButton 15\nsleep 0.5\n"},
                {"announcement", "Login announcement",
                 "tap comformButton\ngone DisclaimerLayer\nwait closeButton 15\nsleep 0.5\n"},
                {"entry", "Entry: WeChat sign-in",
                 "tap closeButton\ngone TextAnnouncementLayer\nsleep 0.5\n"},
                {"agreement", "User agreement",
                 "tap yonghuxieyiButton\nwait UserAgreementLayer\nsleep 0.5\n"},
                {"lobby", "Lobby",
                 "tap comformButton\ngone UserAgreementLayer\n"
                 "tap weChatLoginButton\nwait kLobbyLayerName 20\nsleep 1\n"},
                {"settings", "Settings",
                 "tap BtnSetting\nwait QuitButton\nsleep 0.5\n"},
                {"prompt-question", "Question box: log out?",
                 "tap QuitButton\nwait SystemSelectPromptLayer\nsleep 0.5\n"},
                {"rules", "Rules: Qelaro",
                 "tap cancelButton\ngone SystemSelectPromptLayer\ngone LobbySetLayer\n"
                 "tap BtnRule\nwait TAVU_RuleLayer\nsleep 0.5\n"},
                {"rules-vesho", "Rules: Vesho",
                 "tap Btn_Game_Vesho\nsleep 0.3\n"},
                {"share", "Share the game with friends",
                 "tap CloseButton\ngone TAVU_RuleLayer\n"
                 "tap BtnShare\nwait WeChatShareLayer\nsleep 0.5\n"},
                {"purchase", "Buy room cards: the offers and the contacts",
                 "tap CloseButton\ngone WeChatShareLayer\n"
                 "tap BtnBuy\nwait ImageBtn1 15\nsleep 0.5\n"},
                {"purchase-pay", "Buy room cards: the way to pay",
                 "tap ImageBtn1\nwait RechargePanel\nsleep 1\n"},
                {"purchase-wechat", "Buy room cards: the desktop's WeChat payment sheet (sandbox)",
                 "tap Button_1\nwait HostPaymentSheet 15\nsleep 0.5\n"},
                {"rewards", "Invitation rewards: the own code, the rewards, a friend's code to bind",
                 "tap HostPayCancel\ngone HostPaymentSheet\ntap ClosePay\ngone RechargePanel\n"
                 "tap CallBack\ngone TAVU_RechargeLayer\n"
                 "wait BtnAwardCard 15\ntap BtnAwardCard\nwait AwardNum_1 15\nsleep 0.5\n"},
                {"rewards-claim", "Invitation rewards: claiming",
                 "tap CanAwardBtn\nsleep 0.5\n"},
                {"create-qelaro", "Create a room: Qelaro rules",
                 "tap CloseBtn\ngone TAVU_AwardRoomCardLayer\n"
                 "tap BtnCreateRoom\nwait BtnCreate\ntap gametypebox1\nsleep 0.5\n"},
                {"create-vesho", "Create a room: Vesho rules and their options",
                 "tap gametypebox2\nsleep 0.3\n"},
                {"join", "Join a room: the keypad, three digits typed",
                 "tap BtnClose\ngone TAVU_CreateRoomLayer\n"
                 "tap BtnJoinRoom\nwait BtnNum_1\nsleep 0.5\ntap BtnNum_1\ntap BtnNum_2\ntap BtnNum_3\n"},
                {"prompt-message", "Message box: no such room",
                 "tap BtnNum_0\ntap BtnNum_0\ntap BtnNum_0\nwait SystemPromptLayer 20\nsleep 0.5\n"},
                {"table-waiting", "Table before the first round: the owner alone, waiting (default desk and tiles)",
                 "tap comformButton\ngone SystemPromptLayer\n" + createRoom("gametypebox1") +
                     "wait roomNumberLabel 20\nsleep 1\n"},
                {"table-menu", "Table: the corner menu",
                 "tap menuButton\nwait leaveButton\nsleep 0.5\n"},
                {"table-styles", "Table: the tile and desk styles",
                 "tap skinButton\nwait GameSetLayer\nsleep 0.5\n"},
                {"table-styled", "Table: the yellow desk chosen in the styles",
                 "tap bgYellowButton\ngone GameSetLayer\nsleep 0.5\n"},
            },
            ""};
}

// Plays one round in which the tile numbers in the steps belong to the wall file, so the two must
// be changed together. Tile 32 is tapped once for the raised-tile picture and again at the start
// of the next screen, which discards it. The first ting offer is turned down so that the round
// goes on to the kongs and ting is offered again. After ting is declared with another 32, no more
// taps follow: the last screen just waits for the round to end.
GallerySession qelaroTable() {
    return {"qelaro-table",
            "A Qelaro round on a scripted wall: pao, every operation prompt, ting (first desk, first tiles)",
            wallTable("local-melds-ting-self-draw.txt"),
            {{"GameDeskColorType", "0"}, {"GameCardColorType", "1"}},
            {
                {"pao", "Pao choice before the deal",
                 testsupport::kFirstSignInScript + createRoom("gametypebox1") + "wait BtnSure 20\nsleep 0.5\n"},
                {"op-kong-concealed", "Operation prompt: a concealed kong at the deal",
                 "tap BtnSure\nwait gangMenuItem 20\nsleep 0.5\n"},
                {"tile-raised", "The local hand: a tile chosen for discarding",
                 "tap gangMenuItem\nwait-discard\ntap-tile 32\nsleep 0.3\n"},
                {"op-peng", "Operation prompt: peng on a discard",
                 "tap-tile 32\nwait pengMenuItem 20\nsleep 0.5\n"},
                {"op-ting-after-peng", "Operation prompt: ting offered after the peng",
                 "tap pengMenuItem\nwait listenMenuItem\nsleep 0.5\n"},
                {"op-kong-discard", "Operation prompt: a kong of a discard",
                 "tap cancelMenuItem\nwait-discard\ntap-tile 37\ntap-tile 37\nwait gangMenuItem 20\nsleep 0.5\n"},
                {"op-ting", "Operation prompt: ting after an added kong",
                 "tap gangMenuItem\nwait-discard\ntap-tile 33\ntap-tile 33\n"
                 "wait gangMenuItem 20\nsleep 0.3\ntap gangMenuItem\n"
                 "wait-discard 20\nwait listenMenuItem 20\nsleep 0.5\n"},
                {"ting-choose", "Ting: the discards that leave a ready hand marked, cancel-ting button",
                 "tap listenMenuItem\nwait cancelListenButton\nsleep 0.5\n"},
                {"ting-waits", "Ting declared: the waiting-tiles panel",
                 "tap-tile 32\ntap-tile 32\nwait HupaiPromptLayer 20\nsleep 1\n"},
                {"round-result-self-drawn", "Round result: a self-drawn win with melds",
                 "wait GameOneEndLayer 30\nsleep 1\n"},
            },
            ""};
}

// The win prompt of the first round stays open through the chat and voice pictures and is accepted
// in the round-result screen. Three times continue plus a win at the deal then makes 1 + 3 = 4
// rounds, the length of the room that was created. The history screens need this finished match:
// the Qelaro list is empty because the session plays Vesho alone, and the Vesho list holds the
// match whose rounds and replay are opened next.
GallerySession veshoMatch() {
    return {"vesho-match",
            "A Vesho match of four dealt wins: results and sharing (second desk, second tiles)",
            wallTable("dealt-wins-four-rounds.txt"),
            {{"GameDeskColorType", "2"}, {"GameCardColorType", "2"}},
            {
                {"op-win", "Operation prompt: a win at the deal",
                 testsupport::kFirstSignInScript + createRoom("gametypebox2") + "wait huMenuItem 20\nsleep 0.5\n"},
                {"chat", "Quick chat: the phrases",
                 "tap quyuButton\nwait ChatLayer\nsleep 0.5\n"},
                {"chat-bubble", "Quick chat: a phrase at the speaker's seat",
                 "tap quyuButton_2\nwait chatBubble 10\nsleep 0.3\n"},
                // The button stays held for the shot and is let go in the next screen's steps.
                {"voice-recording", "Voice message: recording while the microphone button is held",
                 "press MicrophoneButton\nwait voiceFrame 10\nsleep 1\n"},
                {"round-result", "Round result: the Vesho hand-type items",
                 "release\nwait huMenuItem\ntap huMenuItem\nwait GameOneEndLayer 20\nsleep 1\n"},
                {"share-targets", "Round result: the share targets",
                 "tap BtnShare\nwait Panel_1\nsleep 0.5\n"},
                // The share to WeChat confirms itself in a message box; then rounds 2 to 4.
                {"round-result-last", "Round result of the last round: on to the totals",
                 "tap weixinqun\ngone Panel_1\nwait SystemPromptLayer\ntap comformButton\ngone SystemPromptLayer\n"
                 "tap BtnContinue\n" + kWinAtTheDeal + "tap BtnContinue\n" + kWinAtTheDeal + "tap BtnContinue\n" +
                     kWinAtTheDeal},
                {"match-result", "Match result: statistics, totals, big winner",
                 "tap BtnTotalScore\nwait GameAllEndLayer 20\nsleep 1\n"},
                {"history-empty", "History: no Qelaro match yet",
                 "tap BtnBack\nwait kLobbyLayerName 20\nsleep 0.5\n"
                 "tap BtnZhanji\nwait SpNoHistory 15\nsleep 0.5\n"},
                {"history", "History: the Vesho match just played",
                 "tap Btn_hs_Vesho\nwait hs_cell_btn_showdetail 15\nsleep 0.5\n"},
                {"score-detail", "History: the match's rounds",
                 "tap hs_cell_btn_showdetail\nwait hs_cell_btn_look 15\nsleep 0.5\n"},
                {"replay", "Replay of the first round: its start",
                 "tap hs_cell_btn_look 1\nwait RepProcessCenter 15\nsleep 0.5\n"},
                {"replay-end", "Replay: the end scores",
                 "wait RepGameEndLayer 30\nsleep 0.5\n"},
                {"replay-keypad", "History: another player's replay code",
                 "tap pBtnClose\ngone RepProcessCenter\ntap btn_hs_back\ngone TAVU_ScoreDetailLayer\n"
                 "tap btn_hs_lookotherback\nwait BtnNum_Sure\nsleep 0.5\ntap BtnNum_1\ntap BtnNum_2\n"},
            },
            ""};
}

// The one session with guest steps, so a second runner signs in and joins the room that the first
// screen creates. The guest must sit down before the robots take the free seats, hence their
// longer wait than on the scripted walls. After the vote picture the player taps nothing more, and
// the dismissed round's result comes once the countdown has run out. The guest script takes no
// shots.
GallerySession twoPlayers() {
    return {
        "two-players",
        "Two players at one address, and a dismiss vote the other has not answered yet",
        // Robots fill the table a while after the second player sits down; a short vote.
        {"--robot-wait-ms", "2000", "--vote-seconds", "3", "--turn-timeout-ms", "-1"},
        {},
        {
            {"same-address", "The warning about players at the same network address",
             testsupport::kFirstSignInScript + createRoom("gametypebox1") + "wait PlayerIPTipsLayer 30\nsleep 0.5\n"},
            {"dismiss-question", "Leaving a match under way: the question before a dismiss vote",
             "wait BtnSure 20\nsleep 0.3\ntap BtnSure\nwait-discard 20\n"
             "tap menuButton\nwait leaveButton\nsleep 0.5\ntap leaveButton\nwait SystemSelectPromptLayer\nsleep 0.5\n"},
            {"dismiss-vote", "Dismiss vote: each player's answer and the countdown",
             "tap comformButton\nwait GameDismissLayer 10\nsleep 0.5\n"},
            {"round-result-dismissed", "Round result after the match was dismissed",
             "wait GameOneEndLayer 20\nsleep 1\n"},
            {"match-result-dismissed", "Match result of a dismissed match",
             "tap BtnTotalScore\nwait GameAllEndLayer 20\nsleep 1\n"},
        },
        // The guest chooses its pao and leaves the vote to its countdown.
        "wait BtnSure 30\nsleep 0.3\ntap BtnSure\nwait GameOneEndLayer 60\n"};
}

// With the disclaimer turned off in the stored settings, the steps can wait for the announcement
// from the start and need no taps. The announcement comes before signing in, so there is no
// sign-in script either.
GallerySession webNotice() {
    // The desktop's web view opens nothing: it shows the address where the page would be.
    return {"web-notice",
            "The login announcement as a web page",
            {"--robot-wait-ms", "-1", "--notice-url", "http://127.0.0.1/notice.html"},
            {{"isFirstShowDisclaimer", "false"}},  // a later start: the announcement alone
            {{"announcement-web", "Login announcement: a web page", "wait WebAnnouncementLayer 15\nsleep 0.5\n"}},
            ""};
}

// The script is put together from the wall file that the server also deals from. Both uses of the
// file name have to stay the same, or the taps would name tiles the player doesn't hold.
GallerySession drawnRound() {
    // The local player lets every tile it draws go; nobody claims, the wall runs out.
    std::string steps = qelaroToFirstDiscard() + discardTile("29");
    // One discard per drawn tile, after the fixed first discard of 29: with n draws the player
    // discards n + 1 times. Each waits for the player's turn, since the others play in between.
    for (const std::string& tile : testsupport::localDraws("drawn-round.txt")) {
        steps += "wait-discard 20\n" + discardTile(tile);
    }
    // The whole round goes into the steps of a single screen, because a shot is taken after each
    // entry and just the result is wanted.
    return {"drawn-round",
            "A Qelaro round in which nobody wins",
            wallTable("drawn-round.txt"),
            {},
            {{"round-result-drawn", "Round result of a drawn round", steps + "wait GameOneEndLayer 30\nsleep 1\n"}},
            ""};
}

// The player's own discard of 37 only passes the turn on. The win prompt comes on a later discard
// by someone else, which a second player wins on too, so this needs the room option for wins on a
// discard that createRoom ticks.
GallerySession twoWinners() {
    return {"two-winners",
            "One discard, two winners",
            wallTable("two-winners.txt"),
            {},
            {{"round-result-two-winners", "Round result: two players win on one discard",
              qelaroToFirstDiscard() + discardTile("37") +
                  "wait huMenuItem 20\nsleep 0.3\ntap huMenuItem\nwait GameOneEndLayer 20\nsleep 1\n"}},
            ""};
}

}  // namespace

// The order here is the order in which pictures are judged and sections appear on the page. Screen
// names must be unique across all sessions, since the pictures share one folder and a second one
// of the same name would overwrite the first. Session names must differ too, as they name the
// scripts, logs and client folders.
std::vector<GallerySession> gallerySessions() {
    return {firstStart(), qelaroTable(), veshoMatch(), twoPlayers(), webNotice(), drawnRound(), twoWinners()};
}

// For the web-notice session this gives four lines: the wait, the sleep, "shot announcement-web"
// and "quit".
std::string sessionScript(const GallerySession& session) {
    std::string script;
    // Steps must be empty or end with a line break, or the shot command would run on from their
    // last line.
    for (const GalleryScreen& screen : session.screens) script += screen.steps + "shot " + screen.name + "\n";
    return script + "quit\n";
}

// The guest goes through the same first sign-in as a player without stored settings, then opens
// the join keypad and types the number. The room must already exist by then, so the caller looks
// it up first. Guest steps must end with a line break, or "quit" would join their last line.
std::string guestScript(const GallerySession& session, uint32_t room) {
    return testsupport::kFirstSignInScript + "tap BtnJoinRoom\nwait BtnNum_1\nsleep 0.5\n" + testsupport::keypadTaps(room) +
           session.guestSteps + "quit\n";
}

}  // namespace gallery
