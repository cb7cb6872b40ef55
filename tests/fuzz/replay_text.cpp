// Reads arbitrary bytes as a replay answer (through the result dictionary and the record) and as
// the deal and step texts themselves. What comes out always fits the table: at most 14 starting
// tiles per chair, steps of the four chairs with known kinds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "replay/ReplayRecord.h"
#include "replay/ReplayTextParser.h"
#include "services/MallNetResultParser.h"

namespace {

void check(const ParsedReplay& replay) {
    for (const auto& hand : replay.hands) {
        if (hand.size() > replaytext::kMaxHandTiles) __builtin_trap();
    }
    for (const Replay_Order& step : replay.steps) {
        if (step.chair >= replaytext::kChairCount) __builtin_trap();
        if (step.kind < DATE_SEND_CARD || (step.kind > DATE_HU && step.kind != DATE_LISTEN)) __builtin_trap();
    }
    if (replay.banker < 0 || replay.banker >= replaytext::kChairCount) __builtin_trap();
    if (replay.prompts.size() > 2) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::setLogSink([](engine::LogLevel, const std::string&) {}), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);

    ResultDictionaryPtr result = MallNetResultParser::ResponseGetRepInfo(text);
    auto record = engine::RefPtr<TAVU_RepInfo>::adopt(TAVU_RepInfo::createWithNoAutoRelease(result.get()));
    if (record) check(parseReplay(*record));

    // The bytes as both texts of a record, split at the first newline.
    const size_t newline = text.find('\n');
    auto direct = ResultDictionary::make();
    direct->setInteger("userListSize", 0);
    auto round = ResultDictionary::make();
    round->setText("HandCard", text.substr(0, newline));
    round->setText("OutCard", newline == std::string::npos ? text : text.substr(newline + 1));
    direct->setDictionary("dataList", round);
    auto texts = engine::RefPtr<TAVU_RepInfo>::adopt(TAVU_RepInfo::createWithNoAutoRelease(direct.get()));
    if (!texts) __builtin_trap();
    check(parseReplay(*texts));
    return 0;
}
