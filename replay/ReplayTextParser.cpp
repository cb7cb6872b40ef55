/*
 * Splits the two texts of a replay record into records and fields and turns them into the
 * settings, hands, steps and scores the replay scene needs. parseReplay drives it: the view chair
 * comes from the user list, the banker from the raw step text, and both texts then go through
 * records() before their readers pick out the records they know. Unknown records are passed over
 * without an error; only a text with no record at all adds a prompt.
 */
#include "replay/ReplayTextParser.h"

#include "replay/ReplayNumbers.h"
#include "replay/ReplayRecord.h"

using replaynumbers::decimalValue;
using replaynumbers::digitOf;
using replaynumbers::hexLowBits;

namespace replaytext {
namespace {

// Empty pieces vanish, so later fields move up: "0:O::21" yields the same fields as "0:O:21".
std::vector<std::string> nonEmptyPieces(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string::npos) end = text.size();
        if (end > start) pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

// A chair field that names one of the four seats, or -1.
int chairField(const std::string& field) {
    // decimalValue reads an empty field as 0, so without the empty test it would name chair 0.
    const int32_t chair = decimalValue(field);
    return field.empty() || chair < 0 || chair >= kChairCount ? -1 : chair;
}

struct StepLetter {
    char letter;
    _enDateKind kind;
};

constexpr StepLetter kStepLetters[] = {
    {'S', DATE_SEND_CARD}, {'O', DATE_OUT_CARD}, {'P', DATE_PENG}, {'D', DATE_GANG}, {'X', DATE_ADD_GANG},
    {'A', DATE_AN_GANG},   {'H', DATE_HU},       {'T', DATE_LISTEN},
};

}  // namespace

std::vector<Record> records(const std::string& text) {
    std::vector<Record> out;
    for (const std::string& piece : nonEmptyPieces(text, ',')) {
        Record fields = nonEmptyPieces(piece, ':');
        // A piece of nothing but colons has no fields; dropping it lets the readers use record[0]
        // without a check.
        if (!fields.empty()) out.push_back(std::move(fields));
    }
    return out;
}

TableSettings readSettings(const std::string& dealText) {
    TableSettings settings;
    for (const Record& record : records(dealText)) {
        if (record[0] == "M" && record.size() >= 5) {
            settings.gameKind = decimalValue(record[1]);
            settings.gameType = decimalValue(record[2]);
            settings.magicCard = static_cast<uint8_t>(hexLowBits(record[3], 8));
            settings.ruleFlags = static_cast<uint16_t>(hexLowBits(record[4], 16));
        } else if (record[0] == "P" && record.size() >= 4 && settings.gameKind == 0) {
            // The default gameKind is 0, so a "P" before the "M" counts, while one after an "M"
            // with kind 1 does not.
            const int chair = chairField(record[1]);
            if (chair >= 0) settings.pao[chair] = std::make_pair(decimalValue(record[2]), decimalValue(record[3]));
        }
    }
    return settings;
}

bool readHands(const std::string& dealText, std::array<std::vector<uint8_t>, kChairCount>& hands) {
    const std::vector<Record> all = records(dealText);
    for (const Record& record : all) {
        if (record[0] != "A" || record.size() < 2) continue;
        const int chair = chairField(record[1]);
        if (chair < 0) continue;
        std::vector<uint8_t>& hand = hands[chair];
        // "A:2" with no tiles therefore leaves chair 2 an empty hand, even after an earlier
        // "A:2:11".
        hand.clear();
        for (size_t i = 2; i < record.size() && hand.size() < kMaxHandTiles; ++i) {
            hand.push_back(static_cast<uint8_t>(hexLowBits(record[i], 8)));
        }
    }
    return !all.empty();
}

bool readStep(const Record& record, std::vector<Replay_Order>& steps, std::array<int32_t, kChairCount>& finalScores) {
    if (record.size() < 2) return false;
    const std::string& kindField = record[1];
    // Tested before the chair, so the first field of a score record is not looked at. "0:F:8:-8"
    // gives 8, -8, 0, 0.
    if (kindField == "F") {
        for (int chair = 0; chair < kChairCount; ++chair) {
            const size_t field = 2 + static_cast<size_t>(chair);
            finalScores[chair] = field < record.size() ? decimalValue(record[field]) : 0;
        }
        return false;
    }
    const StepLetter* letter = nullptr;
    for (const StepLetter& candidate : kStepLetters) {
        if (kindField.size() == 1 && kindField[0] == candidate.letter) letter = &candidate;
    }
    // Only the first character names the chair. "1:O:21" becomes a DATE_OUT_CARD step of chair 1
    // with the tile 0x21.
    const int chair = digitOf(record[0][0]);
    if (letter == nullptr || chair < 0 || chair >= kChairCount) return false;
    Replay_Order step;
    step.chair = static_cast<uint16_t>(chair);
    step.kind = letter->kind;
    for (size_t i = 2; i < record.size(); ++i) step.cards.push_back(static_cast<uint8_t>(hexLowBits(record[i], 8)));
    steps.push_back(std::move(step));
    return true;
}

bool readSteps(const std::string& stepText, std::vector<Replay_Order>& steps,
               std::array<int32_t, kChairCount>& finalScores) {
    const std::vector<Record> all = records(stepText);
    // The result of readStep is not needed: a text whose records hold no step still counts as
    // readable here.
    for (const Record& record : all) readStep(record, steps, finalScores);
    return !all.empty();
}

int bankerOf(const std::string& stepText) {
    // Looks at the raw text, so a leading separator gives banker 0 whatever the first record says.
    const int chair = stepText.empty() ? 0 : digitOf(stepText[0]);
    return chair < 0 || chair >= kChairCount ? 0 : chair;
}

}  // namespace replaytext

ParsedReplay parseReplay(const TAVU_RepInfo& record) {
    using namespace replaytext;
    ParsedReplay replay;
    const auto& users = record.getUsers();
    for (const auto& user : users) {
        if (user->isCurrent == 1) {
            replay.viewChair = user->chairId;
            break;
        }
    }
    replay.playerCount = static_cast<int>(users.size());
    const std::string stepText = record.getoutCard();
    const std::string dealText = record.gethandCard();
    replay.banker = bankerOf(stepText);
    replay.settings = readSettings(dealText);
    // Reading goes on after a failure, so two empty texts give two prompts and default data.
    if (!readHands(dealText, replay.hands)) replay.prompts.push_back(kFormatErrorPrompt);
    if (!readSteps(stepText, replay.steps, replay.finalScores)) replay.prompts.push_back(kFormatErrorPrompt);
    return replay;
}
