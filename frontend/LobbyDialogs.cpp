/*
 * Keeps a map from node name to factory and builds a dialog on request.
 */
#include "frontend/LobbyDialogs.h"

#include <map>

#include "engine/core/Log.h"

namespace frontend {

namespace {

std::map<std::string, LobbyDialogFactory>& factories() {
    // Built on the first call, so registering during static initialisation works.
    static std::map<std::string, LobbyDialogFactory> registered;
    return registered;
}

}  // namespace

void registerLobbyDialog(const std::string& nodeName, LobbyDialogFactory factory) {
    // A later registration under the same name replaces the earlier one.
    factories()[nodeName] = std::move(factory);
}

engine::Node* createLobbyDialog(const std::string& nodeName) {
    auto found = factories().find(nodeName);
    if (found == factories().end() || !found->second) {
        ENGINE_LOG_INFO("lobby: no dialog %s in this build", nodeName.c_str());
        return nullptr;
    }
    return found->second();
}

}  // namespace frontend
