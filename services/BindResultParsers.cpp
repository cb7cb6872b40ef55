// Result parsers of the invitation methods.
#include <string>

#include "app/Base64.h"
#include "services/JsonFields.h"
#include "services/MallNetResultParser.h"

using namespace jsonfields;

namespace {

// Builds the numbered dictionary keys: "Played" with index 0 gives "Played0". The index is neither
// padded nor shifted, so whoever reads the dictionary must form its keys the same way.
std::string indexed(const char* prefix, size_t index) { return prefix + std::to_string(index); }

// Only a Retcode that is present and differs from 1 refuses. An answer without the member passes,
// while "1" sent as text reads 0 through intMember and so counts as refused.
bool refusedStatus(const Value& json) { return has(json, "Retcode") && intMember(json, "Retcode") != 1; }

void readFriends(ResultDictionary& result, const Value& friends) {
    // Counts every array entry, even one that is not an object. Such an entry adds no keys for its
    // index, so a loop up to cellCount must expect gaps.
    result.setInteger("cellCount", static_cast<int32_t>(friends.Size()));
    for (rapidjson::SizeType i = 0; i < friends.Size(); ++i) {
        const Value& entry = friends[i];
        copyBool(result, entry, "played", indexed("Played", i));
        copyText(result, entry, "addtimeStr", indexed("addtimeStr", i));
        // Names travel Base64-encoded (they may hold any characters).
        if (has(entry, "name")) result.setText(indexed("name", i), base64_decode(textMember(entry, "name")));
    }
}

// The slots do not follow the reward numbers: config0 takes reward2, config1 reward1, config2
// reward4, config3 reward3 and config4 max. A missing member is written as 0 here, where copyInt
// would leave the key out, so all five keys exist and agree with configCount.
void readRewardConfig(ResultDictionary& result, const Value& config) {
    result.setInteger("configCount", 5);
    result.setInteger("config2", intMember(config, "reward4"));
    result.setInteger("config3", intMember(config, "reward3"));
    result.setInteger("config0", intMember(config, "reward2"));
    result.setInteger("config1", intMember(config, "reward1"));
    result.setInteger("config4", intMember(config, "max"));
}

// Does not call refusedStatus: a Retcode other than 1 still yields a dictionary, so the handler
// can read the code and Messagee. Null means the text was not a JSON object.
ResultDictionaryPtr rewardResult(const std::string& text) {
    rapidjson::Document json;
    if (!parseObject(text, json)) return nullptr;
    auto result = ResultDictionary::make();
    copyInt(*result, json, "Retcode");
    copyText(*result, json, "Messagee");
    copyInt(*result, json, "cardnum");
    return result;
}

}  // namespace

ResultDictionaryPtr MallNetResultParser::ResponseGetBindMode(const std::string& text) {
    rapidjson::Document json;
    if (!parseObject(text, json) || refusedStatus(json)) return nullptr;
    auto result = ResultDictionary::make();
    copyBool(*result, json, "Content");
    return result;
}

ResultDictionaryPtr MallNetResultParser::ResponseGetBindShare(const std::string& text) {
    rapidjson::Document json;
    if (!parseObject(text, json) || refusedStatus(json)) return nullptr;
    auto result = ResultDictionary::make();
    copyInt(*result, json, "Retcode");
    for (const char* name : {"title", "detail", "img", "url"}) copyText(*result, json, name);
    return result;
}

ResultDictionaryPtr MallNetResultParser::ResponseGetBindProgress(const std::string& text) {
    rapidjson::Document json;
    if (!parseObject(text, json) || refusedStatus(json)) return nullptr;
    auto result = ResultDictionary::make();
    copyInt(*result, json, "Retcode");
    copyText(*result, json, "Messagee");
    const Value* user = memberObject(json, "userinfo");
    // An accepted answer without a userinfo object still gives a dictionary, holding at most
    // Retcode and Messagee. Handlers must check for the player's keys, not just for null.
    if (user == nullptr) return result;
    if (const Value* friends = memberArray(*user, "friList")) readFriends(*result, *friends);
    if (const Value* config = memberObject(*user, "config")) readRewardConfig(*result, *config);
    copyInt(*result, *user, "userid");
    copyBool(*result, *user, "played");
    copyBool(*result, *user, "showbind");
    copyInt(*result, *user, "codeid");
    copyInt(*result, *user, "cardnum");
    copyInt(*result, *user, "overnum");
    copyText(*result, *user, "regdateStr");
    copyText(*result, *user, "gameidx16");
    return result;
}

ResultDictionaryPtr MallNetResultParser::ResponseGetBindReward1(const std::string& text) { return rewardResult(text); }

ResultDictionaryPtr MallNetResultParser::ResponseGetBindReward2(const std::string& text) { return rewardResult(text); }
