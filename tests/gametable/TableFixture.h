#pragma once
// A table scene in this process: the packaged pictures and position tables, four seated players
// (the local one in chair 0 unless said otherwise), the requests the table sends recorded, the
// manual clock, and helpers that build the game server's messages and touch the local hand.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gametable/GameTableRequests.h"
#include "gametable/TableSession.h"
#include "net/protocol/records/RoomServerRecords.h"
#include "tests/support/TestSupport.h"

namespace engine {
class NullAudioBackend;
class Scene;
}  // namespace engine
class NetworkProcessCenter;
class SparrowCardControl;
class SparrowCardLayer;
class TableControl;
class HandCardSprite;

namespace tabletest {

// Every request, as "out 0x11", "operate 0x11 0x08", "chip 1 2", "ready", ...
class RecordingRequests : public GameTableRequests {
public:
    void SendEnterTableOK() override { sent.push_back("enter"); }
    void SendUserReady() override { sent.push_back("ready"); }
    void OnOutCard(uint8_t card) override;
    void SendChip(uint8_t first, uint8_t second) override;
    void OnCardOperate(uint8_t card, uint16_t code) override;
    void SencCancelTing() override { sent.push_back("cancel-ting"); }
    void SendWeChatSingleRoundReady() override { sent.push_back("round-ready"); }
    void sendStandupPacket() override { sent.push_back("stand-up"); }
    void sendLeftGamePacket() override { sent.push_back("leave"); }
    void WeChatDissolveTable() override { sent.push_back("dissolve"); }
    void WeChatUserLeaveGame() override { sent.push_back("leave room"); }
    void WeChatReqDismissGame() override { sent.push_back("ask dismiss"); }
    void WeChatUserDismissComfirm(bool agree) override { sent.push_back(agree ? "vote agree" : "vote refuse"); }
    void sendQuYuMessage(uint8_t index) override { sent.push_back("phrase " + std::to_string(index)); }
    void OnSendVoiceChat(const std::string& url) override { sent.push_back("voice " + url); }
    std::vector<std::string> sent;
};

class TestSession : public TableSession {
public:
    int GetGameMode() const override { return 1; }
    int getGameType() const override { return gameType; }
    void setGameType(int type) override { gameType = type; }
    int getGameCity() const override { return gameCity; }
    void setGameCity(int city) override { gameCity = city; }
    int getPlayerNumRule() const override { return players; }
    int getResType() const override { return resType; }
    int getGameDeskResType() const override { return deskType; }
    int getFirstPao() const override { return firstPao; }
    void setFirstPao(int choice) override { firstPao = choice; }
    int getSecondPao() const override { return secondPao; }
    void setSecondPao(int choice) override { secondPao = choice; }
    bool getIsRepPlaying() const override { return false; }
    void onTableSceneBuilt() override {}
    void rememberRoom(uint32_t table) override { roomID = table; }
    void SetCreateTableRule(const CMD_GF_CreateTable_QE&) override {}
    void setResType(int type) override { resType = type; ++styleChanges; }
    void setGameDeskResType(int type) override { deskType = type; ++styleChanges; }
    // A question is answered at once by posting its event when `confirmQuestions` is set.
    void askQuestion(const std::string& text, const std::string& confirmEvent) override;
    void closeQuestion() override { questions.push_back("closed"); }

    int gameType = 0;
    int gameCity = 0;
    int players = 4;
    int resType = 1;
    int deskType = 0;
    int firstPao = 0;
    int secondPao = 0;
    uint32_t roomID = 0;
    int styleChanges = 0;
    bool confirmQuestions = false;
    std::vector<std::string> questions;
};

std::string hex(unsigned value);
// A round in play seen by chair 0: the local player on turn with a drawn tile and a kong offered,
// melds at three seats, fifteen discards each (60 on the table), the wild tile 0x35.
CMD_S_StatusPlay midRoundStatus();
// Tiles from "11 12 13 ..." (hex values, as `tavuan-cli rules` writes them).
std::vector<uint8_t> tiles(const std::string& text);

// The table scene and its environment; TableTest is the GoogleTest fixture over it, the
// benchmarks use it as it is.
class TableDriver {
public:
    void setUp();
    void tearDown();

    // Builds and shows the table scene (call after changing session()).
    void openTable(uint16_t localChair = 0);
    // The same, then the table information and the free table, the requests so far forgotten.
    void openWaitingTable();
    TestSession& session() { return session_; }
    RecordingRequests& requests() { return requests_; }
    NetworkProcessCenter* center() const;
    SparrowCardLayer* cardLayer() const;
    SparrowCardControl* seat(int viewSeat) const;
    engine::NullAudioBackend& audio() { return *audio_; }
    void step(double seconds);

    // The game server's messages.
    // countdown: the away-player countdown the server reports, in seconds (0: none).
    void tableInfo(uint16_t played = 0, uint16_t rounds = 4, uint16_t gameType = 0, uint16_t city = 0,
                   uint32_t countdown = 0);
    void freeScene();
    // A round begins: the local hand (13, or 14 for the dealer), and the deal has been shown.
    void startRound(const std::vector<uint8_t>& localHand, uint16_t banker, uint8_t magic = 0, uint16_t mask = 0,
                    uint8_t bankerExtra = 0);
    void sendCard(uint16_t chair, uint8_t card = 0, uint16_t mask = 0);
    void outCard(uint16_t chair, uint8_t card);
    void operateNotify(uint16_t mask, uint8_t card);
    void operateResult(uint16_t user, uint16_t provider, uint16_t code, uint8_t card);
    void listen(uint16_t chair);
    void chip(uint16_t banker);
    CMD_S_GameEnd drawnEnd() const;
    void gameEnd(const CMD_S_GameEnd& end);

    // Touches in design coordinates, and a tap (begin and end) on a local hand tile.
    void touch(int phase, float x, float y);
    bool tapTile(uint8_t card);
    HandCardSprite* handTile(uint8_t card) const;
    bool tapButton(const std::string& name);
    std::vector<uint8_t> localHand() const;
    std::vector<std::string> takeRequests();

private:
    std::unique_ptr<testsupport::TempDir> data_;
    TestSession session_;
    RecordingRequests requests_;
    engine::NullAudioBackend* audio_ = nullptr;
    TableControl* table_ = nullptr;
    std::vector<TableControl*> tables_;  // one reference each
};

class TableTest : public ::testing::Test, public TableDriver {
protected:
    void SetUp() override { setUp(); }
    void TearDown() override { tearDown(); }
};

}  // namespace tabletest
