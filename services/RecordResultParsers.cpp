// Result parsers of the match records: the match list, one match's rounds, the replay code of a
// round and the replay record of a round.
#include <cstdio>
#include <string>

#include "services/JsonFields.h"
#include "services/MallNetResultParser.h"

using namespace jsonfields;

namespace {

// The format must hold exactly one %d, hence the cast from size_t to int. "scoreList_%d" with
// index 3 gives "scoreList_3"; a key longer than 63 characters would be cut off by snprintf.
std::string indexed(const char* format, size_t index) {
    char key[64];
    std::snprintf(key, sizeof key, format, static_cast<int>(index));
    return key;
}

// "Retcode" and "Messagee", each when present; false when the text is no JSON object.
bool readStatus(const std::string& text, rapidjson::Document& json, ResultDictionary& result) {
    // A failed parse returns before anything is copied, and the callers turn that false into a
    // null result.
    if (!parseObject(text, json)) return false;
    copyInt(result, json, "Retcode");
    copyText(result, json, "Messagee");
    return true;
}

// The three values of seat `seat` (1 to 4): name, id and score.
void copySeat(ResultDictionary& to, const Value& entry, int seat) {
    // Seat 2 gives the suffix "_2" and so the keys UserName_2, UserID_2 and UserScore_2, the same
    // in the JSON and in the result.
    const std::string suffix = "_" + std::to_string(seat);
    copyText(to, entry, ("UserName" + suffix).c_str());
    copyInt(to, entry, ("UserID" + suffix).c_str());
    copyInt(to, entry, ("UserScore" + suffix).c_str());
}

// One match of the list. GameNum is kept as text but RoomNum as an integer, so a reader has to use
// getText for the first and getInteger for the second.
ResultDictionaryPtr matchEntry(const Value& entry) {
    auto match = ResultDictionary::make();
    copyText(*match, entry, "GameNum");
    for (int seat = 1; seat <= 4; ++seat) copySeat(*match, entry, seat);
    copyInt(*match, entry, "PlayCount");
    copyInt(*match, entry, "RoomNum");
    copyText(*match, entry, "Time1");
    copyText(*match, entry, "Time2");
    copyInt(*match, entry, "CityType");
    return match;
}

// One round of a match, with the same seat keys as matchEntry but with PlayNum and IsMissed in
// place of the match's own fields.
ResultDictionaryPtr roundEntry(const Value& entry) {
    auto round = ResultDictionary::make();
    copyInt(*round, entry, "PlayNum");
    for (int seat = 1; seat <= 4; ++seat) copySeat(*round, entry, seat);
    copyText(*round, entry, "Time1");
    copyText(*round, entry, "Time2");
    copyInt(*round, entry, "IsMissed");
    return round;
}

}  // namespace

ResultDictionaryPtr MallNetResultParser::ResponseGetRecordRoomGameList(const std::string& text) {
    rapidjson::Document json;
    auto result = ResultDictionary::make();
    if (!readStatus(text, json, *result)) return nullptr;
    if (const Value* list = memberArray(json, "list")) {
        // Set only when "list" is an array. Without one, the result still carries the status, and
        // getInteger("cellCount") gives its fallback of 0. Entries count from 0, so a cellCount of
        // 2 goes with scoreList_0 and scoreList_1.
        result->setInteger("cellCount", static_cast<int32_t>(list->Size()));
        for (rapidjson::SizeType i = 0; i < list->Size(); ++i) {
            result->setDictionary(indexed("scoreList_%d", i), matchEntry((*list)[i]));
        }
    }
    return result;
}

ResultDictionaryPtr MallNetResultParser::ResponseGetRecordRoomGameInfo(const std::string& text) {
    rapidjson::Document json;
    auto result = ResultDictionary::make();
    if (!readStatus(text, json, *result)) return nullptr;
    const Value* list = member(json, "list");
    // A list that is explicitly null counts as no usable data, whereas a list that is absent or of
    // another type still returns the status fields. The null test must come first, because the
    // next line would otherwise treat null like any other non-object.
    if (list != nullptr && list->IsNull()) return nullptr;
    if (list == nullptr || !list->IsObject()) return result;
    if (const Value* users = memberArray(*list, "userList")) {
        // All entries write into this one dictionary, since the seat number is part of the key.
        // Seats spread over several entries add up, and a later entry replaces an earlier value
        // for the same seat.
        auto seats = ResultDictionary::make();
        for (const Value& entry : users->GetArray()) {
            for (int seat = 1; seat <= 4; ++seat) {
                const std::string suffix = "_" + std::to_string(seat);
                copyInt(*seats, entry, ("UserID" + suffix).c_str());
                copyText(*seats, entry, ("UserName" + suffix).c_str());
            }
        }
        result->setDictionary("userList", seats);
    }
    if (const Value* rounds = memberArray(*list, "infoList")) {
        result->setInteger("infoListCount", static_cast<int32_t>(rounds->Size()));
        for (rapidjson::SizeType i = 0; i < rounds->Size(); ++i) {
            result->setDictionary(indexed("infoList_%d", i), roundEntry((*rounds)[i]));
        }
    }
    return result;
}

ResultDictionaryPtr MallNetResultParser::ResponseGetRecordRoomOutDateShareInfo(const std::string& text) {
    rapidjson::Document json;
    auto result = ResultDictionary::make();
    if (!readStatus(text, json, *result)) return nullptr;
    copyText(*result, json, "Content");
    return result;
}

ResultDictionaryPtr MallNetResultParser::ResponseGetRepInfo(const std::string& text) {
    rapidjson::Document json;
    auto result = ResultDictionary::make();
    if (!readStatus(text, json, *result)) return nullptr;
    // Without a Retcode of 1 the result holds the status alone, so the caller can still read
    // Messagee. It has to check for the userList and dataList keys before using them.
    if (!has(json, "Retcode") || intMember(json, "Retcode") != 1) return result;
    const Value* list = memberObject(json, "list");
    if (list == nullptr) return result;
    // Every value of the record travels on as text; the record builder reads the numbers.
    if (const Value* users = memberArray(*list, "userList")) {
        // An empty array makes the whole result null, while a missing userList is passed over. The
        // same rule holds for dataList below.
        if (users->Empty()) return nullptr;
        for (rapidjson::SizeType i = 0; i < users->Size(); ++i) {
            auto user = ResultDictionary::make();
            for (const char* name : {"UserID", "UserName", "WinScore", "ChairID", "isCurrent"}) {
                copyText(*user, (*users)[i], name);
            }
            result->setDictionary(indexed("userList_%d", i), user);
        }
        result->setInteger("userListSize", static_cast<int32_t>(users->Size()));
    }
    if (const Value* rounds = memberArray(*list, "dataList")) {
        if (rounds->Empty()) return nullptr;
        auto round = ResultDictionary::make();
        for (const char* name : {"GameNum", "RoomNum", "PlayNum", "HandCard", "OutCard"}) {
            // Only the first element is read, so "dataList" in the result is a single dictionary
            // and not an indexed series like userList_0, userList_1.
            copyText(*round, (*rounds)[0], name);
        }
        result->setDictionary("dataList", round);
    }
    return result;
}
