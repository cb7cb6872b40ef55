#pragma once
// The replay table's fields in the runner's scene dump, like the live table's: on the replay
// layer "curStep", "steps", "playing", "speedUp", "ended", "wallCount", "turn", "banker",
// "viewChair", "magic", "shownDiscard" and "shownDiscardOwner"; on each side "side", "hand"
// (every side's, hexadecimal), "handCount", "lastApart", "melds", "discards"; on each seat
// panel "chair" and "ready"; on "RepGameEndLayer" "score<chair>" for each score shown. Installed
// once, with the first replay scene.
void installReplayDumpFields();
