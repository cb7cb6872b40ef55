/*
 * Turns an ActionError into a fixed lowercase phrase. The strings are literals, so callers never
 * free them, and a value outside the enumerators falls through the switch to "unknown" rather than
 * yielding null.
 */
#include "server/game/ActionResult.h"

namespace server::game {

const char* actionErrorName(ActionError error) {
    switch (error) {
        case ActionError::None: return "none";
        case ActionError::NoSuchChair: return "no such chair";
        case ActionError::WrongPhase: return "wrong phase";
        case ActionError::NotYourTurn: return "not your turn";
        case ActionError::TileNotInHand: return "tile not in hand";
        case ActionError::NotOffered: return "not offered";
        case ActionError::NotAllowed: return "not allowed";
        case ActionError::BadValue: return "bad value";
        case ActionError::AlreadyDone: return "already done";
    }
    return "unknown";
}

}  // namespace server::game
