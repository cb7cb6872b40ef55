/*
 * Builds the 136 tiles of a round from a fixed prefix, which may be empty, and a shuffled
 * remainder. A wall text is parsed once into one prefix per round, and parsing refuses unknown
 * tiles and a fifth copy of a kind; completeWall relies on that and does not check again. Random
 * numbers are drawn only when a round's wall is asked for, from the generator the caller passes
 * in.
 */
#include "server/game/Wall.h"

#include <array>
#include <fstream>
#include <sstream>

#include "rules/TileCodes.h"

namespace server::game {

namespace {

void shuffle(std::vector<uint8_t>& tiles, GameRandom& random) {
    // Fisher-Yates from the back: the last open place swaps with one of the first i places, itself
    // included. Stopping at 1 also covers an empty list.
    for (size_t i = tiles.size(); i > 1; --i) {
        size_t j = random.below(static_cast<uint32_t>(i));
        std::swap(tiles[i - 1], tiles[j]);
    }
}

bool parseTile(const std::string& token, uint8_t& tile) {
    std::string digits = token;
    // Cut only when something follows it: "0x34" becomes "34", while a bare "0x" keeps its x and
    // fails as a digit below.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        digits = digits.substr(2);
    }
    if (digits.empty() || digits.size() > 2) {
        return false;
    }
    unsigned value = 0;
    for (char c : digits) {
        value <<= 4;
        if (c >= '0' && c <= '9') {
            value |= static_cast<unsigned>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            value |= static_cast<unsigned>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            value |= static_cast<unsigned>(c - 'A' + 10);
        } else {
            return false;
        }
    }
    tile = static_cast<uint8_t>(value);
    return rules::tiles::isValid(tile);
}

bool fail(std::string* error, const std::string& reason) {
    if (error != nullptr) {
        *error = reason;
    }
    return false;
}

bool addRound(std::vector<std::vector<uint8_t>>& rounds, const std::string& body, size_t lineNo,
              std::string* error) {
    std::vector<uint8_t> tiles;
    std::array<int, rules::MAX_INDEX> counts{};
    std::string token;
    std::istringstream in(body);
    while (in >> token) {
        uint8_t tile = 0;
        if (!parseTile(token, tile)) {
            return fail(error, "round " + std::to_string(rounds.size() + 1) + ": \"" + token.substr(0, 16) +
                                   "\" is not a tile (before line " + std::to_string(lineNo) + ")");
        }
        if (++counts[rules::tiles::toIndex(tile)] > 4) {
            return fail(error, "round " + std::to_string(rounds.size() + 1) + ": more than four of tile " + token);
        }
        tiles.push_back(tile);  // at most four of each kind: never more than the 136 of a wall
    }
    // A body without tiles still adds an empty prefix, so later rounds keep their numbers and this
    // one is shuffled whole.
    rounds.push_back(std::move(tiles));
    return true;
}

}  // namespace

std::vector<uint8_t> fullTileSet() {
    std::vector<uint8_t> tiles;
    tiles.reserve(kWallSize);
    for (uint8_t index = 0; index < rules::MAX_CARD_KIND; ++index) {
        for (int copy = 0; copy < 4; ++copy) {
            tiles.push_back(rules::tiles::toValue(index));
        }
    }
    return tiles;
}

// The prefix must hold at most four of each kind; a fifth copy would make the wall longer than
// 136.
std::vector<uint8_t> completeWall(const std::vector<uint8_t>& prefix, GameRandom& random) {
    std::array<int, rules::MAX_INDEX> used{};
    for (uint8_t tile : prefix) {
        ++used[rules::tiles::toIndex(tile)];
    }
    std::vector<uint8_t> rest;
    for (uint8_t tile : fullTileSet()) {
        // Copies still to be skipped: if the prefix holds 0x34 twice, the first two 0x34 of the
        // full set are passed over and the other two go into the rest.
        int& count = used[rules::tiles::toIndex(tile)];
        if (count > 0) {
            --count;
        } else {
            rest.push_back(tile);
        }
    }
    shuffle(rest, random);
    std::vector<uint8_t> wall = prefix;
    wall.insert(wall.end(), rest.begin(), rest.end());
    return wall;
}

std::vector<uint8_t> ShuffledWall::wallForRound(int, GameRandom& random) { return completeWall({}, random); }

std::optional<ScriptedWall> ScriptedWall::parse(const std::string& text, std::string* error) {
    ScriptedWall wall;
    std::string body;
    std::istringstream lines(text);
    std::string line;
    size_t lineNo = 0;
    while (std::getline(lines, line)) {
        ++lineNo;
        size_t comment = line.find('#');
        if (comment != std::string::npos) {
            line.resize(comment);
        }
        // Turning '\r' into a blank lets "---" match in files with CRLF line ends too.
        for (char& c : line) {
            if (c == ',' || c == '\t' || c == '\r') {
                c = ' ';
            }
        }
        size_t first = line.find_first_not_of(' ');
        size_t last = line.find_last_not_of(' ');
        if (first != std::string::npos && line.substr(first, last - first + 1) == "---") {
            if (!addRound(wall.rounds_, body, lineNo, error)) {
                return std::nullopt;
            }
            body.clear();
            continue;
        }
        body += line;
        // Keeps the last tile of this line apart from the first of the next; "3" and "4" would
        // otherwise read as "34".
        body += ' ';
    }
    // No separator closes the last round, so it is added here. A text without tiles gives one
    // empty round.
    if (!addRound(wall.rounds_, body, lineNo + 1, error)) {
        return std::nullopt;
    }
    return wall;
}

std::optional<ScriptedWall> ScriptedWall::load(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        fail(error, "cannot read the wall file");
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), error);
}

std::vector<uint8_t> ScriptedWall::wallForRound(int roundIndex, GameRandom& random) {
    // Rounds count from 1, so round 1 takes rounds_[0]. The lower bound is tested first because a
    // negative index would turn huge in the cast.
    if (roundIndex >= 1 && static_cast<size_t>(roundIndex) <= rounds_.size()) {
        return completeWall(rounds_[static_cast<size_t>(roundIndex - 1)], random);
    }
    return completeWall({}, random);
}

}  // namespace server::game
