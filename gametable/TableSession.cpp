/*
 * Gives the table scene its session through one accessor: an adapter that passes calls on to the
 * GameControl singleton, or a session installed in its place. The adapter keeps no state, so a
 * read returns what the controller holds at that moment. Questions go through the controller's
 * screens object, which may be absent.
 */
#include "gametable/TableSession.h"

#include "gametable/GameControl.h"
#include "gametable/SessionScreens.h"

namespace {

// The session controller's values and preferences.
class GameControlTableSession final : public TableSession {
public:
    static GameControl& control() { return *GameControl::GetInstance(); }

    int GetGameMode() const override { return control().GetGameMode(); }
    int getGameType() const override { return control().getGameType(); }
    void setGameType(int type) override { control().setGameType(type); }
    int getGameCity() const override { return control().getGameCity(); }
    void setGameCity(int city) override { control().setGameCity(city); }
    int getPlayerNumRule() const override { return control().getPlayerNumRule(); }
    int getResType() const override { return control().getResType(); }
    int getGameDeskResType() const override { return control().getGameDeskResType(); }
    int getFirstPao() const override { return control().getFirstPao(); }
    void setFirstPao(int choice) override { control().setFirstPao(choice); }
    int getSecondPao() const override { return control().getSecondPao(); }
    void setSecondPao(int choice) override { control().setSecondPao(choice); }
    bool getIsRepPlaying() const override { return control().getIsRepPlaying(); }
    void onTableSceneBuilt() override {
        control().setIsRepPlaying(false);
        control().setReadyForMWSDK(0);
    }
    void rememberRoom(uint32_t tableID) override {
        control().SetGameEnterMode(1);
        control().setJoinGameTableId(tableID);
    }
    void SetCreateTableRule(const CMD_GF_CreateTable_QE& rule) override { control().SetCreateTableRule(rule); }
    void setResType(int type) override { control().setResType(type); }
    void setGameDeskResType(int type) override { control().setGameDeskResType(type); }
    void askQuestion(const std::string& text, const std::string& confirmEvent) override {
        // With no screens object the question is dropped, and the caller is not told.
        if (SessionScreens* screens = control().getScreens()) screens->showQuestion(text, confirmEvent);
    }
    void closeQuestion() override {
        if (SessionScreens* screens = control().getScreens()) screens->removeQuestion();
    }
};

TableSession* installed = nullptr;

}  // namespace

TableSession& tableSession() {
    // Built on the first call and kept until the program ends. An installed session takes
    // precedence from the moment it is set.
    static GameControlTableSession session;
    return installed ? *installed : session;
}

// Stores the bare pointer: the owner must pass null before destroying its session, or
// tableSession() would return a dangling reference.
void setTableSession(TableSession* session) { installed = session; }
