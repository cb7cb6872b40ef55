#pragma once
// The wall of 136 tiles for each round: shuffled by the table's random source, or scripted by a
// test. Tiles are taken from the front in this order: the dealer's 14, then 13 for each following
// chair in turn order, then (in rooms with the wild tile) the tile that names the wild tile, then
// every draw, kong replacements included.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/game/GameRandom.h"

namespace server::game {

constexpr size_t kWallSize = 136;

// The 136 tiles, four of each of the 34 kinds, in value order.
std::vector<uint8_t> fullTileSet();

class WallSource {
public:
    virtual ~WallSource() = default;
    // roundIndex counts from 1.
    virtual std::vector<uint8_t> wallForRound(int roundIndex, GameRandom& random) = 0;
};

class ShuffledWall : public WallSource {
public:
    std::vector<uint8_t> wallForRound(int roundIndex, GameRandom& random) override;
};

// A wall file lists, per round, the first tiles of the wall; the rest of the 136 follows shuffled.
// Grammar: tile codes in hexadecimal without prefix ("34" is 0x34, "9" is 0x09), separated by
// blanks or commas; "#" starts a comment to the end of the line; a line holding only "---" starts
// the next round. Rounds beyond the file are shuffled entirely.
class ScriptedWall : public WallSource {
public:
    // None, with a reason in error, when a token is not a tile or a kind appears more than four
    // times in one round.
    static std::optional<ScriptedWall> parse(const std::string& text, std::string* error = nullptr);
    static std::optional<ScriptedWall> load(const std::string& path, std::string* error = nullptr);

    std::vector<uint8_t> wallForRound(int roundIndex, GameRandom& random) override;
    const std::vector<std::vector<uint8_t>>& rounds() const { return rounds_; }

private:
    std::vector<std::vector<uint8_t>> rounds_;
};

// Shuffles the tiles of the full set that the prefix does not use and appends them to it.
std::vector<uint8_t> completeWall(const std::vector<uint8_t>& prefix, GameRandom& random);

}  // namespace server::game
