#pragma once
// One recorded round as the replay scene plays it: who sat where, the deal text and the step text,
// built from the result dictionary of a replay answer.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

class ResultDictionary;

class RepUserInfo : public engine::Ref {
public:
    static constexpr size_t kUserNameBytes = 30;

    // An empty record with one reference for the caller.
    static RepUserInfo* createWithNoAutoRelease() { return new RepUserInfo(); }

    // Cut to kUserNameBytes at a character boundary, always terminated.
    void setUserName(const std::string& name);

    uint32_t userId = 0;
    char userName[32] = {};
    uint16_t chairId = 0;
    int32_t winScore = 0;
    uint16_t isCurrent = 0;

private:
    RepUserInfo() = default;
};

class TAVU_RepInfo : public engine::Ref {
public:
    // The record of the dictionary, with one reference for the caller; null when the dictionary
    // has no "userListSize" or no "dataList".
    static TAVU_RepInfo* createWithNoAutoRelease(const ResultDictionary* result);

    const std::vector<engine::RefPtr<RepUserInfo>>& getUsers() const { return users_; }
    int32_t getGameNum() const { return gameNum_; }
    int32_t getRoomNum() const { return roomNum_; }
    int32_t getPlayNum() const { return playNum_; }
    std::string gethandCard() const { return handCard_; }
    std::string getoutCard() const { return outCard_; }

private:
    TAVU_RepInfo() = default;

    std::vector<engine::RefPtr<RepUserInfo>> users_;
    int32_t gameNum_ = 0;
    int32_t roomNum_ = 0;
    int32_t playNum_ = 0;
    std::string handCard_;
    std::string outCard_;
};
