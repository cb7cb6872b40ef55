// Result parsers of the sign-in, registration, announcement and share-text methods.
#include "engine/core/Log.h"
#include "services/JsonFields.h"
#include "services/MallNetResultParser.h"
#include "net/protocol/StoredAccount.h"

using namespace jsonfields;

// Gives null whenever there is nothing to show: unreadable text, a status other than 1, or a
// missing or zero Isshow. Callers therefore cannot tell a failure from a switched-off
// announcement.
ResultDictionaryPtr MallNetResultParser::GetLogInAnnouncement(const std::string& text) {
    rapidjson::Document json;
    if (!parseObject(text, json)) return nullptr;
    int32_t status = 0;
    if (has(json, "RetCode")) status = intMember(json, "RetCode");
    // Both spellings are accepted, and this one wins when both are present. With neither, the
    // status stays 0 and the answer counts as failed.
    if (has(json, "Retcode")) status = intMember(json, "Retcode");
    if (status != 1 || !has(json, "Isshow")) return nullptr;
    const int32_t isShow = intMember(json, "Isshow");
    if (isShow == 0) return nullptr;
    auto result = ResultDictionary::make();
    result->setInteger("isShow", isShow);
    // Kind 1 carries a text and kind 2 a web address. Any other nonzero kind is passed on with
    // neither, so the receiver must look at isShow first.
    if (isShow == 1) copyText(*result, json, "Notice");
    if (isShow == 2) copyText(*result, json, "Url");
    return result;
}

// Unlike the announcement parser, this one returns a result for a refused sign-in too, so that its
// code and message can be shown; null means only that the text could not be parsed. A successful
// answer also has a side effect: it stores the account.
ResultDictionaryPtr MallNetResultParser::ResponseUserLoginWithWXResult(const std::string& text) {
    rapidjson::Document json;
    if (!parseObject(text, json)) return nullptr;
    auto result = ResultDictionary::make();
    const int32_t retcode = intMember(json, "Retcode");
    result->setInteger("Retcode", retcode);
    result->setText("Messagee", textMember(json, "Messagee"));
    if (retcode == 1) {
        const int32_t userId = intMember(json, "UserID");
        const std::string password = textMember(json, "Password");
        result->setInteger("UserID", userId);
        result->setText("Password", password);
        // An answer without a usable account must not overwrite the one stored before.
        if (userId > 0 && !password.empty()) {
            // The check above matters for the cast as well: a negative id would turn into a large
            // unsigned one.
            protocol::storeWeChatAccount({static_cast<uint32_t>(userId), password});
        } else {
            ENGINE_LOG_WARN("UserLoginWithWX: success without a usable account, nothing stored");
        }
    }
    return result;
}

// Ignores its text and yields no result, whatever the server answered.
ResultDictionaryPtr MallNetResultParser::parseAddMobileRegResult(const std::string&) { return nullptr; }

// Any code but 1 gives null, so a result in hand means success and carries no status of its own.
ResultDictionaryPtr MallNetResultParser::ResponseGetWeChatShareInfo(const std::string& text) {
    rapidjson::Document json;
    if (!parseObject(text, json) || !has(json, "Retcode") || intMember(json, "Retcode") != 1) return nullptr;
    auto result = ResultDictionary::make();
    for (const char* name : {"title", "detail", "img", "url"}) copyText(*result, json, name);
    return result;
}

// The code is copied without being judged, so the receiver must test it. Note the spelling RetCode
// here, against Retcode in the other parsers; the update's fields are lifted out of Content to the
// top level.
ResultDictionaryPtr MallNetResultParser::CheckUpData(const std::string& text) {
    rapidjson::Document json;
    if (!parseObject(text, json)) return nullptr;
    auto result = ResultDictionary::make();
    copyAsSent(*result, json, "RetCode");
    if (const Value* content = memberObject(json, "Content")) {
        for (const char* name : {"AppUrl", "UpdateDesc", "Forced", "Existed"}) copyAsSent(*result, *content, name);
    }
    return result;
}

// Flattens three levels into one dictionary: the status, the fields of Content and those of
// UserScoreInfo inside it. Without Content the scores are skipped too, and the result holds at
// most the status and message.
ResultDictionaryPtr MallNetResultParser::parseGetUserDataResult(const std::string& text) {
    rapidjson::Document json;
    if (!parseObject(text, json)) return nullptr;
    auto result = ResultDictionary::make();
    copyAsSent(*result, json, "Retcode");
    copyAsSent(*result, json, "Messagee");
    if (const Value* content = memberObject(json, "Content")) {
        for (const char* name : {"WFaceID", "GameID", "DwUserID", "CbMemberOrder", "CbGender", "RoomCardNum"}) {
            copyAsSent(*result, *content, name);
        }
        if (const Value* score = memberObject(*content, "UserScoreInfo")) {
            for (const char* name : {"LGameGold", "LInsureScore", "LPointNum", "LTicketNum", "LExperience", "LWinCount",
                                     "LLostCount", "LDrawCount", "LFleeCount"}) {
                copyAsSent(*result, *score, name);
            }
        }
    }
    return result;
}

ResultDictionaryPtr MallNetResultParser::ResponseRegisterNim(const std::string& text) {
    rapidjson::Document json;
    if (!parseObject(text, json)) return nullptr;
    auto result = ResultDictionary::make();
    copyAsSent(*result, json, "Retcode");
    return result;
}

ResultDictionaryPtr MallNetResultParser::ResponseGetVerifyConfigResult(const std::string& text) {
    rapidjson::Document json;
    if (!parseObject(text, json)) return nullptr;
    auto result = ResultDictionary::make();
    copyAsSent(*result, json, "Retcode");
    // Read from the top level beside the code, not from a Content object.
    copyAsSent(*result, json, "verify");
    return result;
}
