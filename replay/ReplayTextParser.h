#pragma once
// The two texts of a replay record and what the replay scene reads from them: the deal text
// ("A" starting hands, "M" table settings, "P" pao values) and the step text (one Replay_Order per
// move, "F" final scores). Records are separated by "," and fields by ":"; empty records and
// empty fields are dropped.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "replay/ReplayOrder.h"

class TAVU_RepInfo;

namespace replaytext {

// Shown on the screen the replay was opened from when a text holds no record.
constexpr const char* kFormatErrorPrompt = "回放数据格式错误";
constexpr size_t kMaxHandTiles = 14;
constexpr int kChairCount = 4;

using Record = std::vector<std::string>;
std::vector<Record> records(const std::string& text);

struct TableSettings {
    int32_t gameKind = 0;  // city type: 0 the Qelaro rules, 1 the Vesho rules
    int32_t gameType = 0;  // 0 discard wins, otherwise self-drawn wins
    uint8_t magicCard = 0;
    uint16_t ruleFlags = 0;
    // The two pao values of each chair, while the city type in force was 0.
    std::array<std::optional<std::pair<int32_t, int32_t>>, kChairCount> pao;
};

// "M" and "P" records, in text order.
TableSettings readSettings(const std::string& dealText);

// "A" records: at most 14 starting tiles per chair, a later record for a chair replacing an
// earlier one; records of chairs outside 0-3 are passed over. False when the text has no record.
bool readHands(const std::string& dealText, std::array<std::vector<uint8_t>, kChairCount>& hands);

// One step record; false (and nothing appended) for a record that is no step. An "F" record
// stores the four final scores instead. A step whose acting chair is outside 0-3 is passed over,
// since no seat could play it.
bool readStep(const Record& record, std::vector<Replay_Order>& steps, std::array<int32_t, kChairCount>& finalScores);
// Every record of the step text; false when it has no record.
bool readSteps(const std::string& stepText, std::vector<Replay_Order>& steps,
               std::array<int32_t, kChairCount>& finalScores);

// The banker: the first character of the step text (0 when it is empty or no chair).
int bankerOf(const std::string& stepText);

}  // namespace replaytext

// Everything the replay scene reads from a record, in the order it reads it.
struct ParsedReplay {
    int viewChair = 0;  // chair of the first user marked current; 0 when none is
    int banker = 0;
    int playerCount = 0;
    replaytext::TableSettings settings;
    std::array<std::vector<uint8_t>, replaytext::kChairCount> hands;
    std::vector<Replay_Order> steps;
    std::array<int32_t, replaytext::kChairCount> finalScores{};
    std::vector<std::string> prompts;  // format errors raised while reading
};

ParsedReplay parseReplay(const TAVU_RepInfo& record);
