/*
 * Holds the table that ties each service method to its parameter names and result parser, and
 * looks entries up by name. MallNetModule checks a call against the entry found here, builds the
 * parameters from it and registers the entry's parser on the callback. A method added to the table
 * therefore becomes callable through requestMethod without further code there.
 */
#include "services/MallMethodTable.h"

#include "services/MallNetResultParser.h"

// The table is built on the first call and is constant afterwards, so references and pointers into
// it stay valid while the program runs.
const std::vector<MallMethod>& mallMethods() {
    using P = MallNetResultParser;
    // Parameter order is part of the contract, since requestMethod pairs values with names by
    // position. Spelling differs between methods ("userid", "UserID", "UserId", "Userid") and must
    // be kept per entry, because requestNamedParams compares names exactly. Empty braces mean the
    // method takes no values. Methods may share a parser, as the two using ResponseGetRepInfo do.
    static const std::vector<MallMethod> methods = {
        {"new_GetLinkInfo2", {}, &P::ResponseBuyRoomCardInfoResult, true},
        {"AddMobileReg",
         {"userid", "kindid", "kindversion", "phone", "placeid", "phoneversion", "machine", "isIOS", "IsReg"},
         &P::parseAddMobileRegResult,
         true},
        {"new_GetLoginNotice", {"typeid", "kindid"}, &P::GetLogInAnnouncement, true},
        {"GetRecordQERoomGameList", {"UserID", "PWD"}, &P::ResponseGetRecordRoomGameList, true},
        {"GetRecordQERoomGameInfo", {"UserID", "PWD", "GameNum", "RoomNum"}, &P::ResponseGetRecordRoomGameInfo, true},
        {"GetShareInfo", {"kindid"}, &P::ResponseGetWeChatShareInfo, true},
        {"GetRecordQERoomOutDateShareInfo",
         {"UserID", "PWD", "GameNum", "RoomNum", "PlayNum"},
         &P::ResponseGetRecordRoomOutDateShareInfo,
         true},
        {"GetRecordQERoomOutDate", {"UserID", "PWD", "GameNum", "RoomNum", "PlayNum"}, &P::ResponseGetRepInfo, true},
        {"GetRecordQERoomOutDateByShareCode", {"UserID", "PWD", "ShareCode"}, &P::ResponseGetRepInfo, true},
        {"UserLoginWithWX", {"kindid", "siteid", "Code"}, &P::ResponseUserLoginWithWXResult, true},
        {"GetBindMode", {}, &P::ResponseGetBindMode, true},
        {"GetBindShare", {"userid"}, &P::ResponseGetBindShare, true},
        {"GetBindProgress", {"userid", "pwd"}, &P::ResponseGetBindProgress, true},
        {"GetBindReward1", {"userid", "pwd", "codeid"}, &P::ResponseGetBindReward1, true},
        {"GetBindReward2", {"userid", "pwd"}, &P::ResponseGetBindReward2, true},
        {"new_RequestProducts", {"typeid", "release"}, &P::parsePriceInfoResult, true},
        {"Weinxinpay", {"price", "cardnum", "userid", "kindid"}, &P::parseWechatPayResult, true},

        {"GetNotice", {"UserId"}, &P::parseAliPayResult, false},
        {"Baofupay", {"userid", "username", "price", "kindid"}, &P::parseNetBankPayResult, false},
        {"CardPay", {"userid", "cardno", "cardpwd"}, &P::parseCardPayResult, false},
        {"HttpAppStore", {"Userid", "jsonString", "Version"}, &P::parseIOSVerifyResult, false},
        {"CheckForUpdate", {"appid", "appversion"}, &P::CheckUpData, false},
        {"UserLoginWithId", {"userId", "pwd"}, &P::parseGetUserDataResult, false},
        {"WeixinShare", {"userid", "pwd"}, &P::SendWXShareSucceed, false},
        {"WeixinShareInfo", {}, &P::GetWXShareInfo, false},
        {"GetBrnCard", {}, &P::ResponseGetCardInfo, false},
        {"BuyBrnCard", {"userid", "pwd", "count"}, &P::ResponseBuyCardInfo, false},
        {"NimServerCreateDPUser", {"UserID", "PWD"}, &P::ResponseRegisterNim, false},
        {"new_GetVerifyConfig", {}, &P::ResponseGetVerifyConfigResult, false},
    };
    return methods;
}

// The match is exact and case-sensitive, and issuedByScreens plays no part in it: entries marked
// false are found too. The result points into the static table, so callers must not delete it.
const MallMethod* findMallMethod(const std::string& name) {
    for (const MallMethod& method : mallMethods()) {
        if (method.name == name) return &method;
    }
    return nullptr;
}
