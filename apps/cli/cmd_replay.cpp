// tavuan-cli replay FILE.json: reads a replay answer of the web service (the JSON text of its
// result), builds the result dictionary, the replay record and the parsed replay as the replay
// scene would, and prints them as one JSON object.
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "apps/cli/CliCommand.h"
#include "replay/ReplayRecord.h"
#include "replay/ReplayTextParser.h"
#include "services/MallNetResultParser.h"

namespace {

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

// Reports a failure as a JSON object on the normal output, so that a reader of the output gets
// JSON in this case too. It returns the exit code 1, which lets callers report and leave in one
// statement.
int printError(cli::CliContext& context, const std::string& message) {
    rapidjson::StringBuffer buffer;
    JsonWriter json(buffer);
    json.StartObject();
    json.Key("error");
    // The length is passed explicitly, so the whole message is written even if it contains a zero
    // byte.
    json.String(message.c_str(), static_cast<rapidjson::SizeType>(message.size()));
    json.EndObject();
    context.out << buffer.GetString() << "\n";
    return 1;
}

// Writes a key and its array into the object the caller has open; calling it outside an open
// object would break the JSON. The same holds for writeReplay.
void writeUsers(JsonWriter& json, const TAVU_RepInfo& record) {
    json.Key("users");
    json.StartArray();
    for (const auto& user : record.getUsers()) {
        json.StartObject();
        json.Key("userId");
        json.Uint(user->userId);
        json.Key("userName");
        json.String(user->userName);
        json.Key("chairId");
        json.Uint(user->chairId);
        json.Key("winScore");
        json.Int(user->winScore);
        json.Key("isCurrent");
        json.Uint(user->isCurrent);
        json.EndObject();
    }
    json.EndArray();
}

void writeReplay(JsonWriter& json, const ParsedReplay& replay) {
    // Widens the differently sized integer fields to 64 bits, so that one helper serves both the
    // top-level object and the step objects below.
    const auto number = [&](const char* key, int64_t value) {
        json.Key(key);
        json.Int64(value);
    };
    number("viewChair", replay.viewChair);
    number("banker", replay.banker);
    number("playerCount", replay.playerCount);
    number("gameKind", replay.settings.gameKind);
    number("gameType", replay.settings.gameType);
    number("magicCard", replay.settings.magicCard);
    number("ruleFlags", replay.settings.ruleFlags);
    json.Key("hands");
    json.StartArray();
    for (const auto& hand : replay.hands) {
        json.StartArray();
        for (uint8_t tile : hand) json.Uint(tile);
        json.EndArray();
    }
    json.EndArray();
    json.Key("pao");
    json.StartArray();
    for (const auto& pao : replay.settings.pao) {
        // An absent entry is written as null instead of being skipped, so the later entries keep
        // their index. A list with a gap in the middle looks like [[1,2],null,[3,4]].
        if (!pao) {
            json.Null();
            continue;
        }
        json.StartArray();
        json.Int(pao->first);
        json.Int(pao->second);
        json.EndArray();
    }
    json.EndArray();
    json.Key("steps");
    json.StartArray();
    for (const Replay_Order& step : replay.steps) {
        json.StartObject();
        number("chair", step.chair);
        number("kind", step.kind);
        json.Key("cards");
        json.StartArray();
        for (uint8_t card : step.cards) json.Uint(card);
        json.EndArray();
        json.EndObject();
    }
    json.EndArray();
    json.Key("finalScores");
    json.StartArray();
    for (int32_t score : replay.finalScores) json.Int(score);
    json.EndArray();
    json.Key("prompts");
    json.StartArray();
    for (const std::string& prompt : replay.prompts) json.String(prompt.c_str());
    json.EndArray();
}

// Each stage needs the result of the one before: file text, result dictionary, record, parsed
// replay. A stage that fails ends the run through printError, before the main object is begun, so
// the output never holds half a replay. Wrong usage is different: it goes to the error stream with
// code 2.
int runReplay(cli::CliContext& context) {
    if (context.args.size() != 1) {
        context.err << "usage: tavuan-cli replay FILE.json\n";
        return 2;
    }
    // Binary mode hands the bytes to the parser without line-end translation.
    std::ifstream in(context.args[0], std::ios::binary);
    if (!in) return printError(context, "cannot read " + context.args[0]);
    // The extra parentheses around the first argument keep this from being read as a function
    // declaration.
    const std::string answer((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    ResultDictionaryPtr result = MallNetResultParser::ResponseGetRepInfo(answer);
    if (!result) return printError(context, "no replay record: not JSON, or an empty user or round list");
    // The code is tested before the record is built, so a refusal shows the service's own message
    // and not a complaint about missing users.
    if (result->getInteger("Retcode") != 1) {
        return printError(context, "the service refused: " + result->getText("Messagee"));
    }
    auto record = engine::RefPtr<TAVU_RepInfo>::adopt(TAVU_RepInfo::createWithNoAutoRelease(result.get()));
    if (!record) return printError(context, "no replay record: the answer holds no users or no round");
    const ParsedReplay replay = parseReplay(*record);

    rapidjson::StringBuffer buffer;
    JsonWriter json(buffer);
    // The users, the three numbers and the replay's fields all become members of this one object.
    json.StartObject();
    writeUsers(json, *record);
    json.Key("gameNum");
    json.Int(record->getGameNum());
    json.Key("roomNum");
    json.Int(record->getRoomNum());
    json.Key("playNum");
    json.Int(record->getPlayNum());
    writeReplay(json, replay);
    json.EndObject();
    context.out << buffer.GetString() << "\n";
    return 0;
}

// Constructing this object registers the command during static initialization; nothing else here
// calls runReplay.
const cli::CliRegistrar registrar({"replay", "FILE.json",
                                   "reads a replay answer of the web service and prints the parsed replay as JSON",
                                   runReplay});

}  // namespace
