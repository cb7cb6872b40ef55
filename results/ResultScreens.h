#pragma once
// Installs the round and match results with the table scene, once at start-up: the table then
// shows GameOneEndLayer two seconds after each round end and GameAllEndLayer from its
// "BtnTotalScore". Also the results' fields in the runner's scene dump: each final hand's
// "chair", "hand", "winningTile" and "melds".
void installResultScreens();
