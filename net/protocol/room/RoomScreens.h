#pragma once
// What the room layer and the game-server session ask of the screens: the loading overlay, the
// prompt dialogs and the table scene. The front end implements it; tests record the calls.
#include <cstdint>
#include <string>

class TableControl;
class GameServerInfo;

class RoomScreens {
public:
    virtual ~RoomScreens() = default;

    // The loading overlay over the running scene (types 1-7; 0: none shown).
    virtual int getLoadingOverlayType() const = 0;
    virtual void showLoadingOverlay(int type) = 0;
    virtual void removeLoadingOverlay() = 0;
    // The host's own progress dialog, closed when the client's overlay is not shown.
    virtual void closeNativeProgressDialog() = 0;

    // A one-button prompt; `action` is a built-in close action or an event name (empty: none).
    virtual void showPrompt(const std::string& text, const std::string& action) = 0;

    // The table scene on the table's users: replacing the running scene or pushed over it.
    virtual void createTableScene(TableControl* table, bool replaceRunningScene) = 0;
    virtual void popTableScene() = 0;
    // The loading scene that logs on to a game server for a known room (rejoining a private room).
    virtual void replaceWithRoomLoader(GameServerInfo* server, uint32_t tableID) = 0;
};

// The prompt actions the room layer uses.
namespace protocol {
constexpr const char* kActionPopGameScene = "gamePopScene";
constexpr const char* kActionEndApplication = "endApplication";
constexpr const char* kActionRecharge = "DKCZ";
constexpr const char* kActionFreeGold = "LQDB";
constexpr int kLoadingOverlayReconnect = 6;
}  // namespace protocol
