/*
 * Hands one shared FrontEndScreens object to the parts of the program that need to show something,
 * and registers factories for the first scene and the lobby dialogs. Control later comes back
 * through those interfaces and callbacks, so the lower layers need not include the screens
 * themselves.
 */
#include "frontend/FrontEnd.h"

#include "app/AppData.h"
#include "app/HostEntryHandlers.h"
#include "app/Prompts.h"
#include "app/StartLayer.h"
#include "frontend/FrontEndScreens.h"
#include "frontend/LobbyDialogs.h"
#include "frontend/LogoLayer.h"
#include "frontend/TAVU_AwardRoomCardLayer.h"
#include "frontend/TAVU_EntryLayer.h"
#include "frontend/TAVU_RechargeLayer.h"
#include "frontend/TAVU_RuleLayer.h"
#include "frontend/WeChatShareLayer.h"
#include "gametable/GameControl.h"
#include "net/protocol/room/ReceiverRegistry.h"
#include "replay/TAVU_HistoryScoreLayer.h"
#include "results/ResultScreens.h"

void installFrontEnd() {
    // Static because its address is handed out below and must stay valid after this function
    // returns.
    static FrontEndScreens screens;
    StartLayer::setLoginSceneFactory([] { return LogoLayer::createScene(); });
    ReceiverRegistry::instance().setScreens(&screens);
    GameControl::GetInstance()->setScreens(&screens);
    AppData::GetInstance()->setLoadingOverlayHooks(&screens);
    WebServiceScreens::instance().setHost(&screens);
    setPromptPresenter(&screens);
    installResultScreens();
    // Dialogs are registered by name with a function that makes them, so none is built at this
    // point.
    frontend::registerLobbyDialog(TAVU_HistoryScoreLayer::kName, [] { return TAVU_HistoryScoreLayer::create(); });
    setWeChatCodeHandler([](const std::string& code) { TAVU_EntryLayer::onWeChatAuthorised(code); });
    frontend::registerLobbyDialog(TAVU_RuleLayer::kName, [] { return TAVU_RuleLayer::create(); });
    frontend::registerLobbyDialog(TAVU_RechargeLayer::kName, [] { return TAVU_RechargeLayer::create(); });
    frontend::registerLobbyDialog(WeChatShareLayer::kName, [] { return WeChatShareLayer::create(); });
    frontend::registerLobbyDialog(TAVU_AwardRoomCardLayer::kName, [] { return TAVU_AwardRoomCardLayer::create(); });
}
