#include "gametable/TableSession.h"

namespace {

// The values the table keeps while no session controller is installed.
class OwnTableSession final : public TableSession {
public:
    int GetGameMode() const override { return 1; }
    int getGameType() const override { return gameType_; }
    void setGameType(int type) override { gameType_ = type; }
    int getGameCity() const override { return gameCity_; }
    void setGameCity(int city) override { gameCity_ = city; }
    int getPlayerNumRule() const override { return 4; }
    int getResType() const override { return 3; }
    int getGameDeskResType() const override { return 1; }
    int getFirstPao() const override { return firstPao_; }
    void setFirstPao(int choice) override { firstPao_ = choice; }
    int getSecondPao() const override { return secondPao_; }
    void setSecondPao(int choice) override { secondPao_ = choice; }
    bool getIsRepPlaying() const override { return false; }
    void onTableSceneBuilt() override {}
    void rememberRoom(uint32_t) override {}
    void SetCreateTableRule(const CMD_GF_CreateTable_QE&) override {}

private:
    int gameType_ = 0;
    int gameCity_ = 0;
    int firstPao_ = 0;
    int secondPao_ = 0;
};

TableSession* installed = nullptr;

}  // namespace

TableSession& tableSession() {
    static OwnTableSession own;
    return installed ? *installed : own;
}

void setTableSession(TableSession* session) { installed = session; }
