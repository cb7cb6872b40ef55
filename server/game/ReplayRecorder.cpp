/*
 * Builds the deal text and the step text of a round by appending records in the order the calls
 * arrive. Nothing is sorted or checked here, so the caller must give the hands, then the settings,
 * then any pao records, and call final after the last step.
 */
#include "server/game/ReplayRecorder.h"

#include <cstdio>

namespace server::game {

namespace {

// Capital digits without prefix or padding: 26 gives 1A and 0 gives 0.
std::string hex(unsigned value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%X", value);
    return buffer;
}

}  // namespace

// Rules with wQueMen and wLianJiu alone give 0x01 | 0x08, that is 9.
uint16_t replayRuleFlags(const TableRule& rule) {
    return static_cast<uint16_t>((rule.wQueMen ? 0x01 : 0) | (rule.wKaZi ? 0x02 : 0) | (rule.wDaJiangMo ? 0x04 : 0) |
                                 (rule.wLianJiu ? 0x08 : 0) | (rule.wBanBanGao ? 0x10 : 0));
}

// The comma goes in front of every record but the first, so neither text ends in one.
void ReplayRecorder::append(std::string& text, const std::string& record) {
    if (!text.empty()) {
        text += ',';
    }
    text += record;
}

void ReplayRecorder::hand(uint16_t chair, const std::vector<uint8_t>& tiles) {
    std::string record = "A:" + std::to_string(chair);
    for (uint8_t tile : tiles) {
        record += ':' + hex(tile);
    }
    append(deal_, record);
}

void ReplayRecorder::settings(const TableRule& rule, uint8_t magicTile) {
    append(deal_, "M:" + std::to_string(rule.wGameCity) + ':' + std::to_string(rule.wGameType) + ':' +
                      hex(magicTile) + ':' + hex(replayRuleFlags(rule)));
}

void ReplayRecorder::pao(uint16_t chair, uint8_t first, uint8_t second) {
    append(deal_, "P:" + std::to_string(chair) + ':' + std::to_string(first) + ':' + std::to_string(second));
}

void ReplayRecorder::step(uint16_t chair, char kind, const std::vector<unsigned>& values) {
    std::string record = std::to_string(chair) + ':' + kind;
    for (unsigned value : values) {
        record += ':' + hex(value);
    }
    append(steps_, record);
}

void ReplayRecorder::final(const std::array<int32_t, 4>& scores) {
    std::string record = "0:F";
    for (int32_t score : scores) {
        record += ':' + std::to_string(score);
    }
    append(steps_, record);
}

}  // namespace server::game
