// The work between a web-service answer and its screen: a match list of many entries pulled out
// of its SOAP response and parsed into the result dictionary, and a long replay round parsed into
// its steps as the replay scene does.
#include <benchmark/benchmark.h>

#include <string>

#include "app/XmlText.h"
#include "replay/ReplayRecord.h"
#include "replay/ReplayTextParser.h"
#include "services/MallNetResultParser.h"
#include "services/MallSoapHelper.h"

namespace {

// Builds the JSON by hand, with one object per match and four numbered sets of seat fields in it,
// then wraps it as the text of a SOAP result element.
std::string matchListResponse(int matches) {
    std::string json = R"({"Retcode":1,"Messagee":"","list":[)";
    for (int i = 0; i < matches; ++i) {
        // Adding 1000 + i gives each match its own number: the first is 202401010000001000, the
        // second ends in 1001. The comma goes before every entry but the first.
        json += (i ? "," : "") + std::string(R"({"GameNum":"20240101000000)") + std::to_string(1000 + i) + R"(")";
        for (int seat = 1; seat <= 4; ++seat) {
            const std::string s = std::to_string(seat);
            // The scores seat * 3 - 7 are -4, -1, 2 and 5, so both signs get parsed.
            json += R"(,"UserID_)" + s + R"(":)" + std::to_string(100000 + seat) + R"(,"UserName_)" + s +
                    R"(":"玩家)" + s + R"(","UserScore_)" + s + R"(":)" + std::to_string(seat * 3 - 7);
        }
        json += R"(,"PlayCount":8,"RoomNum":123456,"Time1":"2024-01-01 20:00","Time2":"2024-01-01 20:40","CityType":0})";
    }
    json += "]}";
    // The JSON is text inside XML here, so it is escaped before it goes in and the parser has to
    // undo that before reading it.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
           "<soap:Body><GetRecordQERoomGameListResponse xmlns=\"http://tavuan.local/\"><GetRecordQERoomGameListResult>" +
           xmlEscaped(json) +
           "</GetRecordQERoomGameListResult></GetRecordQERoomGameListResponse></soap:Body></soap:Envelope>";
}

void BM_MatchListAnswer(benchmark::State& state) {
    const std::string response = matchListResponse(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Both stages are timed: taking the result out of the envelope, then turning its list into
        // the dictionary.
        ResultDictionaryPtr result = MallNetResultParser::ResponseGetRecordRoomGameList(MallNetResultParser::parse(response));
        benchmark::DoNotOptimize(result.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(response.size()));
}
BENCHMARK(BM_MatchListAnswer)->Arg(20)->Arg(200);

void BM_ReplayRound(benchmark::State& state) {
    std::string steps;
    // Each pass adds two steps for one chair, and the chair goes round 0 to 3. Pass 0 gives
    // 0:S:11,0:O:21, and pass 8 gives 0:S:19,0:O:29, so the loop makes 240 steps. Every pass ends
    // in a comma, ready for the closing steps.
    for (int i = 0; i < 120; ++i) {
        const std::string chair = std::to_string(i % 4);
        steps += chair + ":S:" + std::to_string(11 + i % 9) + "," + chair + ":O:" + std::to_string(21 + i % 9) + ",";
    }
    // Two closing steps bring the total to 242; the four numbers after F add up to zero.
    steps += "2:H:13:0:3,0:F:-3:10:-4:-3";
    // In HandCard, chair 0's A entry lists fourteen numbers after the chair and the other three
    // list thirteen.
    const std::string answer =
        R"({"Retcode":1,"Messagee":"","list":{"userList":[{"UserID":1,"UserName":"a","WinScore":1,"ChairID":0,"isCurrent":1},)"
        R"({"UserID":2,"UserName":"b","WinScore":1,"ChairID":1,"isCurrent":0},{"UserID":3,"UserName":"c","WinScore":1,"ChairID":2,)"
        R"("isCurrent":0},{"UserID":4,"UserName":"d","WinScore":1,"ChairID":3,"isCurrent":0}],"dataList":[{"GameNum":"1",)"
        R"("RoomNum":123456,"PlayNum":1,"HandCard":"A:0:1:2:3:4:5:6:7:8:9:11:12:13:14:15,A:1:1:2:3:4:5:6:7:8:9:11:12:13:14,)"
        R"(A:2:1:2:3:4:5:6:7:8:9:11:12:13:14,A:3:1:2:3:4:5:6:7:8:9:11:12:13:14,M:0:0:17:3,P:0:1:2","OutCard":")" +
        steps + R"("}]}})";
    for (auto _ : state) {
        ResultDictionaryPtr result = MallNetResultParser::ResponseGetRepInfo(answer);
        // The record is created outside the autorelease pool, so the RefPtr adopting it releases
        // it at the end of the pass and records do not pile up over the run.
        auto record = engine::RefPtr<TAVU_RepInfo>::adopt(TAVU_RepInfo::createWithNoAutoRelease(result.get()));
        ParsedReplay replay = parseReplay(*record);
        benchmark::DoNotOptimize(replay.steps.data());
    }
}
BENCHMARK(BM_ReplayRound);

}  // namespace
