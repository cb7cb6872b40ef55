#pragma once
// What the application frame asks of the layers above it. The frame cannot include the game
// controller, the lobby, the loading overlay or the web-service client (they depend on it), so
// each of them implements one of these small interfaces and registers itself with AppData.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Node;
}

// Implemented by the game session controller (GameControl).
class GameControlHooks {
public:
    virtual ~GameControlHooks() = default;

    // The application goes to the background / comes back (the latter may start a reconnect).
    virtual void onEnterBackground() = 0;
    virtual void onEnterForeground() = 0;
    // Stored preferences restored at start-up.
    virtual void setGameDeskResType(int type) = 0;
    virtual void setResType(int type) = 0;
    // Whether a deep link may be followed now (1) or not (0).
    virtual int getReadyForMWSDK() = 0;
    virtual void setReadyForMWSDK(int ready) = 0;
    // A link arrived while links cannot be followed.
    virtual void OnGetUrlScheme() = 0;
};

// Implemented by the lobby layer; AppData finds it as the running scene's child named
// "kLobbyLayerName".
class LobbyHooks {
public:
    virtual ~LobbyHooks() = default;
    virtual void refreshUserInfo() = 0;
    virtual void OnGetURLScheme() = 0;
    // A purchase has completed and its cards were added (the label already shows them).
    virtual void onRoomCardsBought(int32_t cards) = 0;
};

// Implemented by the front end: the loading overlay shown over the running scene (swallowing
// touches), or made for a screen to hold as its own child (null when there is none).
class LoadingOverlayHooks {
public:
    virtual ~LoadingOverlayHooks() = default;
    virtual void showLoadingOverlay(int type) = 0;
    virtual engine::Node* createLoadingOverlay(int /*type*/, bool /*swallowTouches*/) { return nullptr; }
};

// One web-service call as the session state issues it: which AppData operation asked for it (so
// that the service layer picks the result parser and completion), the SOAP method and its
// parameter elements in order, all values text.
struct WebServiceCall {
    std::string operation;  // e.g. "SendRequestWeChatShareInfo"
    std::string method;     // e.g. "GetShareInfo"
    std::vector<std::pair<std::string, std::string>> params;
};

// Implemented by the web-service client.
class WebServiceRequests {
public:
    virtual ~WebServiceRequests() = default;
    // Creates the completion handlers; called once at start-up.
    virtual void createCallBacks() = 0;
    // Sends the call; false when it could not be issued.
    virtual bool request(const WebServiceCall& call) = 0;
};
