#pragma once
// The answer to a seat's action: applied, or refused with the reason. A refused action changes
// nothing at the table.
#include <string>

namespace server::game {

enum class ActionError {
    None,
    NoSuchChair,     // chair outside 0-3 or nobody sits there
    WrongPhase,      // the table is not in a state where this action exists
    NotYourTurn,
    TileNotInHand,
    NotOffered,      // an operation that was not offered, or offered on another tile
    NotAllowed,      // against the room's rules or the hand's state
    BadValue,        // a value out of range
    AlreadyDone,     // answered, chosen or voted before
};

struct ActionResult {
    ActionError error = ActionError::None;
    std::string reason;

    bool ok() const { return error == ActionError::None; }
    static ActionResult accepted() { return {}; }
    static ActionResult refused(ActionError error, std::string reason) { return {error, std::move(reason)}; }
};

const char* actionErrorName(ActionError error);

}  // namespace server::game
