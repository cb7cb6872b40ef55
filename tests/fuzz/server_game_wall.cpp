// Wall files come from test authors and the command line: any bytes must parse or be refused, and
// every accepted script must still give full, valid walls.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "server/game/Wall.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace server::game;
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::optional<ScriptedWall> wall = ScriptedWall::parse(text, &error);
    if (!wall) {
        if (error.empty()) {
            std::abort();
        }
        return 0;
    }
    static const std::vector<uint8_t> full = fullTileSet();
    GameRandom random(size);
    for (size_t round = 1; round <= wall->rounds().size() && round <= 4; ++round) {
        std::vector<uint8_t> tiles = wall->wallForRound(static_cast<int>(round), random);
        const std::vector<uint8_t>& prefix = wall->rounds()[round - 1];
        if (!std::equal(prefix.begin(), prefix.end(), tiles.begin())) {
            std::abort();
        }
        std::sort(tiles.begin(), tiles.end());
        if (tiles != full) {
            std::abort();
        }
    }
    return 0;
}
