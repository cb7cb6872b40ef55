#pragma once
// What the table adds to the desktop runner's scene dump: each seat's hand, melds and river with
// their tile values (hexadecimal, as `tavuan-cli rules` writes them), and the table's state (wall
// count, turn, stage, banker, wild tile). Installed once, with the first table scene.
void installTableDumpFields();
