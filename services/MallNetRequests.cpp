// The request operations of MallNetModule, one per service method: the values in the method's
// parameter order (the names come from the method table).
#include "services/MallNetModule.h"

using S = const std::string&;
using Values = std::vector<std::string>;

// The method has no parameters, so the value list is empty. ResponseBuyRoomCardInfoResult stores
// the contacts from the answer in AppData and returns an empty dictionary, so they are read there
// and not from the result.
bool MallNetModule::RequestBuyRoomCardInfo(MallNetCallback* cb) { return requestMethod("new_GetLinkInfo2", cb, Values{}); }

bool MallNetModule::AddMobileRegRequest(MallNetCallback* cb, S userId, S kindId, S kindVersion, S phone, S placeId,
                                        S phoneVersion, S machine, S isIOS, S isReg) {
    // All nine values are plain strings, so two of them swapped here or at the call still compile
    // and reach the service under each other's names. Flags such as isIOS and isReg travel as text
    // too.
    return requestMethod("AddMobileReg", cb,
                         {userId, kindId, kindVersion, phone, placeId, phoneVersion, machine, isIOS, isReg});
}

bool MallNetModule::GetLoginAnnouncement(MallNetCallback* cb, S typeId, S kindId) {
    return requestMethod("new_GetLoginNotice", cb, {typeId, kindId});
}

bool MallNetModule::RequestGetRecordRoomGameList(MallNetCallback* cb, S userId, S pwd) {
    return requestMethod("GetRecordQERoomGameList", cb, {userId, pwd});
}

bool MallNetModule::RequestGetRecordRoomGameInfo(MallNetCallback* cb, S userId, S pwd, S gameNum, S roomNum) {
    // gameNum and roomNum pick one match and follow the same user id and password that
    // RequestGetRecordRoomGameList sends. ResponseGetRecordRoomGameInfo reads the answer.
    return requestMethod("GetRecordQERoomGameInfo", cb, {userId, pwd, gameNum, roomNum});
}

bool MallNetModule::RequestWeChatShareMessage(MallNetCallback* cb, S kindId) {
    // Naming the type makes this a list of one text; a bare {kindId} could also initialise a
    // single string. Requests with several values leave the type out.
    return requestMethod("GetShareInfo", cb, Values{kindId});
}

bool MallNetModule::RequestGetRecordRoomOutDateShareInfo(MallNetCallback* cb, S userId, S pwd, S gameNum, S roomNum,
                                                         S playNum) {
    // Sends the same five values as RequestRepInfo, but to another method. The answer here is a
    // text, which ResponseGetRecordRoomOutDateShareInfo copies from Content, while RequestRepInfo
    // asks for the record of the round itself.
    return requestMethod("GetRecordQERoomOutDateShareInfo", cb, {userId, pwd, gameNum, roomNum, playNum});
}

bool MallNetModule::RequestRepInfo(MallNetCallback* cb, S userId, S pwd, S gameNum, S roomNum, S playNum) {
    return requestMethod("GetRecordQERoomOutDate", cb, {userId, pwd, gameNum, roomNum, playNum});
}

// The share code takes the place of gameNum, roomNum and playNum in RequestRepInfo;
// ResponseGetRepInfo reads the answer of both.
bool MallNetModule::RequestGetRecordQERoomOutDateByShareCode(MallNetCallback* cb, S userId, S pwd, S shareCode) {
    return requestMethod("GetRecordQERoomOutDateByShareCode", cb, {userId, pwd, shareCode});
}

bool MallNetModule::RequestUserLoginWithWX(MallNetCallback* cb, S kindId, S siteId, S code) {
    return requestMethod("UserLoginWithWX", cb, {kindId, siteId, code});
}

bool MallNetModule::RequestGetBindMode(MallNetCallback* cb) { return requestMethod("GetBindMode", cb, Values{}); }

bool MallNetModule::RequestGetBindShare(MallNetCallback* cb, S userId) {
    return requestMethod("GetBindShare", cb, Values{userId});
}

bool MallNetModule::RequestGetBindProgress(MallNetCallback* cb, S userId, S password) {
    return requestMethod("GetBindProgress", cb, {userId, password});
}

// Has a codeId in third place, which RequestGetBindReward2 lacks, so the two argument lists are
// not interchangeable.
bool MallNetModule::RequestGetBindReward1(MallNetCallback* cb, S userId, S password, S codeId) {
    return requestMethod("GetBindReward1", cb, {userId, password, codeId});
}

bool MallNetModule::RequestGetBindReward2(MallNetCallback* cb, S userId, S password) {
    return requestMethod("GetBindReward2", cb, {userId, password});
}

bool MallNetModule::PriceInfoRequest(MallNetCallback* cb, S typeId, S release) {
    return requestMethod("new_RequestProducts", cb, {typeId, release});
}

// The payment requests do not share one order: price comes first here but third in
// NetBankPayRequest, after the user id and name. An argument list copied from one to the other
// compiles and puts the values in the wrong places.
bool MallNetModule::WechatPayRequest(MallNetCallback* cb, S price, S cardNum, S userId, S kindId) {
    return requestMethod("Weinxinpay", cb, {price, cardNum, userId, kindId});
}

bool MallNetModule::AliPayRequest(MallNetCallback* cb, S userId) {
    return requestMethod("GetNotice", cb, Values{userId});
}

bool MallNetModule::NetBankPayRequest(MallNetCallback* cb, S userId, S userName, S price, S kindId) {
    return requestMethod("Baofupay", cb, {userId, userName, price, kindId});
}

bool MallNetModule::CardPayRequest(MallNetCallback* cb, S userId, S cardNo, S cardPwd) {
    return requestMethod("CardPay", cb, {userId, cardNo, cardPwd});
}

bool MallNetModule::IOSVerifyRequest(MallNetCallback* cb, S userId, S jsonString, S version) {
    return requestMethod("HttpAppStore", cb, {userId, jsonString, version});
}

bool MallNetModule::CheckForUpdate(MallNetCallback* cb, S appId, S appVersion) {
    return requestMethod("CheckForUpdate", cb, {appId, appVersion});
}

bool MallNetModule::GetUserDataRequest(MallNetCallback* cb, S userId, S pwd) {
    return requestMethod("UserLoginWithId", cb, {userId, pwd});
}

bool MallNetModule::SendWXShareSucceed(MallNetCallback* cb, S userId, S pwd) {
    return requestMethod("WeixinShare", cb, {userId, pwd});
}

bool MallNetModule::GetWXShareInfo(MallNetCallback* cb) { return requestMethod("WeixinShareInfo", cb, Values{}); }

bool MallNetModule::RequestGetCardInfo(MallNetCallback* cb) { return requestMethod("GetBrnCard", cb, Values{}); }

// The answer has the same form as that of RequestGetCardInfo, since cardList parses both.
bool MallNetModule::RequestBuyCardInfo(MallNetCallback* cb, S userId, S pwd, S count) {
    return requestMethod("BuyBrnCard", cb, {userId, pwd, count});
}

bool MallNetModule::RequestRegisterNim(MallNetCallback* cb, S userId, S pwd) {
    return requestMethod("NimServerCreateDPUser", cb, {userId, pwd});
}

bool MallNetModule::RequestGetVerifyConfig(MallNetCallback* cb) {
    return requestMethod("new_GetVerifyConfig", cb, Values{});
}
