/*
 * Copies a replay answer from its result dictionary into a reference-counted record. The top level
 * holds the user count and one "userList_<i>" dictionary per user; the nested "dataList" holds the
 * game, room and play numbers and the deal and step texts. Apart from the user count, numbers are
 * read as text and go through decimalValue, while the deal and step texts are stored unparsed.
 */
#include "replay/ReplayRecord.h"

#include <algorithm>
#include <cstring>

#include "replay/ReplayNumbers.h"
#include "services/ResultDictionary.h"
#include "services/TextLimits.h"

using replaynumbers::decimalValue;

void RepUserInfo::setUserName(const std::string& name) {
    // At most 30 bytes go into the 32-byte array, so the zero fill before the copy leaves a
    // terminator.
    const std::string kept = cutAtCharacter(name, kUserNameBytes);
    std::memset(userName, 0, sizeof userName);
    std::memcpy(userName, kept.data(), kept.size());
}

TAVU_RepInfo* TAVU_RepInfo::createWithNoAutoRelease(const ResultDictionary* result) {
    if (result == nullptr || !result->hasInteger("userListSize")) return nullptr;
    const ResultDictionary* round = result->getDictionary("dataList");
    if (round == nullptr) return nullptr;

    // Allocated after both checks, so the null returns have nothing to release.
    auto* record = new TAVU_RepInfo();
    // Each user has an entry of its own, so no honest count exceeds the dictionary's size.
    const int32_t count = std::min<int32_t>(result->getInteger("userListSize"), static_cast<int32_t>(result->size()));
    for (int32_t i = 0; i < count; ++i) {
        const ResultDictionary* entry = result->getDictionary("userList_" + std::to_string(i));
        // A gap in the numbering is skipped, so users_ can be shorter than count.
        if (entry == nullptr) continue;
        auto user = engine::RefPtr<RepUserInfo>::adopt(RepUserInfo::createWithNoAutoRelease());
        user->userId = static_cast<uint32_t>(decimalValue(entry->getText("UserID")));
        user->setUserName(entry->getText("UserName"));
        user->winScore = decimalValue(entry->getText("WinScore"));
        user->chairId = static_cast<uint16_t>(decimalValue(entry->getText("ChairID")));
        user->isCurrent = static_cast<uint16_t>(decimalValue(entry->getText("isCurrent")));
        record->users_.push_back(user);
    }
    record->gameNum_ = decimalValue(round->getText("GameNum"));
    record->roomNum_ = decimalValue(round->getText("RoomNum"));
    record->playNum_ = decimalValue(round->getText("PlayNum"));
    record->handCard_ = round->getText("HandCard");
    record->outCard_ = round->getText("OutCard");
    return record;
}
