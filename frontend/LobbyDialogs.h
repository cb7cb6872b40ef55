#pragma once
// The dialogs the lobby's buttons open, by the node name each carries ("TAVU_RuleLayer",
// "TAVU_HistoryScoreLayer", ...). The screens of other parts register their factory once at
// start-up; a button whose dialog nobody registered does nothing but log.
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Node;
}

namespace frontend {

using LobbyDialogFactory = std::function<engine::Node*()>;

void registerLobbyDialog(const std::string& nodeName, LobbyDialogFactory factory);
// A new dialog (autoreleased) for that name, or null when none is registered.
engine::Node* createLobbyDialog(const std::string& nodeName);

}  // namespace frontend
