#pragma once
// From the service's answer to what the screens use: the result text pulled out of the SOAP
// response, then one parser per method from that text (a JSON document) to a result dictionary.
// Every parser returns null when the call brought no usable data.
#include <string>

#include "services/ResultDictionary.h"

class MallNetResultParser {
public:
    // The text of the method's result element; empty when the response is not the expected SOAP.
    static std::string parse(const std::string& response);

    // --- methods the screens issue -------------------------------------------------------
    static ResultDictionaryPtr GetLogInAnnouncement(const std::string& text);           // new_GetLoginNotice
    static ResultDictionaryPtr ResponseUserLoginWithWXResult(const std::string& text);  // UserLoginWithWX
    static ResultDictionaryPtr ResponseGetWeChatShareInfo(const std::string& text);     // GetShareInfo
    static ResultDictionaryPtr ResponseGetBindMode(const std::string& text);
    static ResultDictionaryPtr ResponseGetBindShare(const std::string& text);
    static ResultDictionaryPtr ResponseGetBindProgress(const std::string& text);
    static ResultDictionaryPtr ResponseGetBindReward1(const std::string& text);
    static ResultDictionaryPtr ResponseGetBindReward2(const std::string& text);
    static ResultDictionaryPtr ResponseGetRecordRoomGameList(const std::string& text);
    static ResultDictionaryPtr ResponseGetRecordRoomGameInfo(const std::string& text);
    static ResultDictionaryPtr ResponseGetRecordRoomOutDateShareInfo(const std::string& text);
    // Both replay methods: the record of one round (see TAVU_RepInfo for its use).
    static ResultDictionaryPtr ResponseGetRepInfo(const std::string& text);
    // new_GetLinkInfo2: writes the purchase contacts to the session state; the result is empty.
    static ResultDictionaryPtr ResponseBuyRoomCardInfoResult(const std::string& text);
    static ResultDictionaryPtr parseAddMobileRegResult(const std::string& text);  // always null
    static ResultDictionaryPtr parsePriceInfoResult(const std::string& text);     // new_RequestProducts
    static ResultDictionaryPtr parseWechatPayResult(const std::string& text);     // Weinxinpay

    // --- methods no screen of this client issues -------------------------------------------
    static ResultDictionaryPtr parseAliPayResult(const std::string& text);
    static ResultDictionaryPtr parseNetBankPayResult(const std::string& text);
    static ResultDictionaryPtr parseCardPayResult(const std::string& text);
    static ResultDictionaryPtr parseIOSVerifyResult(const std::string& text);
    static ResultDictionaryPtr CheckUpData(const std::string& text);
    static ResultDictionaryPtr parseGetUserDataResult(const std::string& text);
    static ResultDictionaryPtr SendWXShareSucceed(const std::string& text);
    static ResultDictionaryPtr GetWXShareInfo(const std::string& text);
    static ResultDictionaryPtr ResponseGetCardInfo(const std::string& text);
    static ResultDictionaryPtr ResponseBuyCardInfo(const std::string& text);
    static ResultDictionaryPtr ResponseRegisterNim(const std::string& text);
    static ResultDictionaryPtr ResponseGetVerifyConfigResult(const std::string& text);
};
