#pragma once
// The front end as the layers below it see it: the loading overlay and its hand-overs, the
// message box, the table scene and the room loader for the room layer and the session
// controller, the overlay for the session state, and the message box for the web service and
// for whoever tells the user something through app/Prompts.h.
#include "app/Prompts.h"
#include "app/SessionHooks.h"
#include "gametable/SessionScreens.h"
#include "services/WebServiceScreens.h"

class FrontEndScreens final : public SessionScreens,
                              public LoadingOverlayHooks,
                              public ServiceHostReceiver,
                              public PromptPresenter {
public:
    // Loading overlay (shared by the room layer and the session state).
    int getLoadingOverlayType() const override;
    void showLoadingOverlay(int type) override;
    engine::Node* createLoadingOverlay(int type, bool swallowTouches) override;
    void removeLoadingOverlay() override;
    void closeNativeProgressDialog() override;

    void showPrompt(const std::string& text, const std::string& action) override;
    void createTableScene(TableControl* table, bool replaceRunningScene) override;
    void popTableScene() override;
    void replaceWithRoomLoader(GameServerInfo* server, uint32_t tableID) override;

    void overlayRequestRoom(GameServerInfo* server, uint32_t roomID) override;
    void overlayReconnectRoom(GameServerInfo* server, uint32_t roomID) override;
    void overlayRequestConfig() override;
    void showQuestion(const std::string& text, const std::string& confirmEvent) override;
    void removeQuestion() override;

    void showMessageBox(const std::string& text) override;
    void showPrompt(const std::string& text) override;
    void startWeChatPay(const std::vector<std::string>& arguments) override;
};
