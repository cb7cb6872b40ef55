#pragma once
// One step of a recorded round, in the order the replay player dispatches on.
#include <cstdint>
#include <vector>

// The step kinds; the numbers are part of the record format (7 and 8 are never produced).
enum _enDateKind : int {
    DATE_SEND_CARD = 0,  // "S": the chair draws a tile
    DATE_OUT_CARD = 1,   // "O": the chair discards
    DATE_PENG = 2,       // "P": peng of the pending discard
    DATE_GANG = 3,       // "D": kong of the pending discard
    DATE_ADD_GANG = 4,   // "X": a fourth tile added to the chair's own peng
    DATE_AN_GANG = 5,    // "A": concealed kong from the hand
    DATE_HU = 6,         // "H": win; tile, provider, further winners
    DATE_LISTEN = 9,     // "T": ready hand declared
};

struct Replay_Order {
    uint16_t chair = 0;
    _enDateKind kind = DATE_SEND_CARD;
    std::vector<uint8_t> cards;
    // Memo of the player, written the first time the step is played forward: what the table looked
    // like before the step, as far as the step changes it, so that stepping back restores it.
    int32_t savedChair = 0;   // a claim's provider, or the owner of the discard a win took (-1: none)
    uint8_t savedCard = 0;    // the acting chair's last hand tile
    bool savedLastApart = false;  // ... and whether it lay apart as the tile to play
    int32_t savedWallCount = 0;
    int32_t savedTurn = -1;           // the chair the turn clock pointed at (-1: stopped)
    int32_t savedDiscardOwner = -1;   // the discard shown enlarged (-1: none)
    uint8_t savedDiscardCard = 0;
    bool saved = false;
};
