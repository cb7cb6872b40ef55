// Result parsers of the room-card purchase methods: contacts, price list, payments and cards.
#include "app/AppData.h"
#include "engine/core/Log.h"
#include "services/JsonFields.h"
#include "services/MallNetResultParser.h"
#include "services/TextLimits.h"
#include "services/WebServiceScreens.h"

using namespace jsonfields;

namespace {

// Counted in bytes, not characters: with three-byte characters, 31 bytes hold ten whole ones.
constexpr size_t kOfferNameBytes = 31;

// Joins without a separator, so index 0 gives "card0", unlike the underscore keys of the match
// records.
std::string indexed(const char* prefix, size_t index) { return prefix + std::to_string(index); }

// A field missing from the answer leaves the value already in AppData untouched instead of
// clearing it.
void setWhenPresent(const Value& json, const char* name, void (AppData::*setter)(const std::string&)) {
    if (has(json, name)) (AppData::GetInstance()->*setter)(textMember(json, name));
}

ResultDictionaryPtr cardList(const std::string& text) {
    rapidjson::Document json;
    if (!parseObject(text, json)) return nullptr;
    auto result = ResultDictionary::make();
    copyInt(*result, json, "Retcode");
    copyText(*result, json, "Messagee");
    // Content or CardList may be missing; the result then holds the status fields without a
    // cellCount.
    const Value* content = memberObject(json, "Content");
    const Value* cards = content != nullptr ? memberArray(*content, "CardList") : nullptr;
    if (cards != nullptr) {
        result->setInteger("cellCount", static_cast<int32_t>(cards->Size()));
        for (rapidjson::SizeType i = 0; i < cards->Size(); ++i) {
            // The cards are flattened into the result itself instead of nested dictionaries: the
            // second card becomes card1 and score1.
            copyInt(*result, (*cards)[i], "card", indexed("card", i));
            copyInt(*result, (*cards)[i], "score", indexed("score", i));
        }
    }
    return result;
}

ResultDictionaryPtr shareResult(const std::string& text) {
    rapidjson::Document json;
    if (!parseObject(text, json)) return nullptr;
    auto result = ResultDictionary::make();
    // Keys are case-sensitive, so both spellings of the return code are tried, and each keeps its
    // own spelling in the result.
    for (const char* name : {"RetCode", "Retcode", "Url", "Title", "Content"}) copyAsSent(*result, json, name);
    return result;
}

}  // namespace

ResultDictionaryPtr MallNetResultParser::ResponseBuyRoomCardInfoResult(const std::string& text) {
    rapidjson::Document json;
    if (!parseObject(text, json)) return nullptr;
    // An answer without a Retcode is accepted; one with a code other than 1 is dropped before any
    // contact in AppData changes.
    if (has(json, "Retcode") && intMember(json, "Retcode") != 1) return nullptr;
    setWhenPresent(json, "weixin", &AppData::setBuyRoomCard);
    setWhenPresent(json, "BuyCardRed", &AppData::setBuyRoomCardRed);
    setWhenPresent(json, "Collect", &AppData::setCollect);
    setWhenPresent(json, "CollectRed", &AppData::setCollectRed);
    setWhenPresent(json, "tel", &AppData::setService);
    // Empty but not null, which tells the caller that the contacts were stored.
    return ResultDictionary::make();
}

ResultDictionaryPtr MallNetResultParser::parsePriceInfoResult(const std::string& text) {
    rapidjson::Document json;
    if (!parseObject(text, json) || intMember(json, "Retcode") != 1) return nullptr;
    auto result = ResultDictionary::make();
    const Value* content = memberObject(json, "Content");
    const Value* offers = content != nullptr ? memberArray(*content, "Goldstore") : nullptr;
    // A successful answer without offers gives an empty dictionary, not null, and PriceCount then
    // reads as its fallback of 0.
    if (offers == nullptr) return result;
    result->setInteger("PriceCount", static_cast<int32_t>(offers->Size()));
    for (rapidjson::SizeType i = 0; i < offers->Size(); ++i) {
        const Value& offer = (*offers)[i];
        copyText(*result, offer, "Subject", indexed("Subject", i));
        if (has(offer, "Name")) result->setText(indexed("Name", i), cutAtCharacter(textMember(offer, "Name"), kOfferNameBytes));
        // Stored as text, so it is read with getText; getInteger("Gold0") would give the fallback.
        if (has(offer, "Gold")) result->setText(indexed("Gold", i), std::to_string(intMember(offer, "Gold")));
    }
    return result;
}

ResultDictionaryPtr MallNetResultParser::parseWechatPayResult(const std::string& text) {
    rapidjson::Document json;
    if (!parseObject(text, json)) return nullptr;
    // A code other than 0 leads to the order path, which needs a Prepay_id. With Retcode 1 and a
    // Prepay_id the result holds that one text; with Retcode 0, or none at all, control falls
    // through to the message below.
    if (has(json, "Retcode") && intMember(json, "Retcode") != 0) {
        if (!has(json, "Prepay_id")) return nullptr;
        auto result = ResultDictionary::make();
        result->setText("Prepay_id", textMember(json, "Prepay_id"));
        return result;
    }
    if (has(json, "Message")) {
        const std::string message = textMember(json, "Message");
        // The message is shown from inside the parser, because the null returned afterwards cannot
        // carry it. The host can be absent, and then the log notes that nothing was shown.
        if (ServiceHostReceiver* host = WebServiceScreens::instance().getHost()) {
            host->showMessageBox(message);
        } else {
            ENGINE_LOG_WARN("Weinxinpay: no prompt dialog to show the service's message in");
        }
    }
    return nullptr;
}

ResultDictionaryPtr MallNetResultParser::parseAliPayResult(const std::string& text) {
    rapidjson::Document json;
    if (!parseObject(text, json)) return nullptr;
    auto result = ResultDictionary::make();
    copyText(*result, json, "Message");
    return result;
}

ResultDictionaryPtr MallNetResultParser::parseNetBankPayResult(const std::string& text) {
    rapidjson::Document json;
    if (!parseObject(text, json)) return nullptr;
    auto result = ResultDictionary::make();
    copyAsSent(*result, json, "RetCode");
    copyAsSent(*result, json, "TradeNo");
    return result;
}

ResultDictionaryPtr MallNetResultParser::parseCardPayResult(const std::string& text) {
    rapidjson::Document json;
    if (!parseObject(text, json) || !has(json, "Retcode")) return nullptr;
    const int32_t retcode = intMember(json, "Retcode");
    // These codes still give a result, so that the caller can show Messagee. For example, -3 and
    // -99 pass, while 0, -7 and 2 give null.
    const bool knownFailure = (retcode <= -1 && retcode >= -6) || retcode == -99;
    if (retcode != 1 && !knownFailure) return nullptr;
    auto result = ResultDictionary::make();
    result->setInteger("Retcode", retcode);
    copyText(*result, json, "Messagee");
    if (retcode == 1) {
        const Value* content = memberObject(json, "Content");
        // The amount arrives as LScore and is renamed to Gold. It is 0 when a successful answer
        // has no Content object, and the key is absent after a failure.
        result->setInteger("Gold", content != nullptr ? intMember(*content, "LScore") : 0);
    }
    return result;
}

ResultDictionaryPtr MallNetResultParser::parseIOSVerifyResult(const std::string& text) {
    rapidjson::Document json;
    if (!parseObject(text, json)) return nullptr;
    auto result = ResultDictionary::make();
    copyInt(*result, json, "Retcode");
    copyText(*result, json, "Messagee");
    // Unlike parseCardPayResult, this keeps the name LScore and accepts any Retcode, so the caller
    // has to judge the code itself.
    if (const Value* content = memberObject(json, "Content")) copyInt(*result, *content, "LScore");
    return result;
}

ResultDictionaryPtr MallNetResultParser::SendWXShareSucceed(const std::string& text) { return shareResult(text); }

ResultDictionaryPtr MallNetResultParser::GetWXShareInfo(const std::string& text) { return shareResult(text); }

ResultDictionaryPtr MallNetResultParser::ResponseGetCardInfo(const std::string& text) { return cardList(text); }

ResultDictionaryPtr MallNetResultParser::ResponseBuyCardInfo(const std::string& text) { return cardList(text); }
