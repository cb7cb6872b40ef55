#pragma once
// What the table adds to the desktop runner's scene dump: each seat's hand, melds and river with
// their tile values (hexadecimal, as `tavuan-cli rules` writes them), and the table's state (wall
// count, turn, stage, banker, wild tile). Installed once, with the first table scene.
#include <cstdint>
#include <string>

void installTableDumpFields();

// A tile value as every dump writes it: two lower-case hexadecimal digits ("05", "21").
std::string dumpTileText(uint8_t card);
