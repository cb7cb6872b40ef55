#pragma once
// The stages of the tile layer: what a touch on the local hand means at each moment of a round.
enum TableStage : int {
    STAGE_IDLE = -3,         // between rounds, after choosing pao: touches ignored
    STAGE_CHOOSE_PAO = -2,   // choosing pao: touches only raise and lower tiles
    STAGE_WAIT = -1,         // waiting for the others: touches only raise and lower tiles
    STAGE_DISCARD = 0,       // the local player must discard
    STAGE_TING_DISCARD = 1,  // choosing the discard that completes a ting
    STAGE_GANG_CHOICE = 3,   // choosing which kong to make
    STAGE_WIN_PENDING = 4,   // a win is pending: touches ignored
};
