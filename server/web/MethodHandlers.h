/*
 * Gives the handlers one common signature: the shared ServiceContext and the parsed SOAP request
 * go in, the answer's text comes out. Refusals in the invitation handlers are answers too, with
 * Retcode 0, not exceptions.
 */
#pragma once
// The handlers of the method table, grouped by the file that defines them.
#include <string>

#include "server/web/ServiceContext.h"
#include "server/web/SoapEnvelope.h"

namespace server::web {

// AccountMethods.cpp
std::string userLoginWithWX(ServiceContext& context, const SoapRequest& request);
std::string addMobileReg(ServiceContext& context, const SoapRequest& request);

// PublicInfoMethods.cpp
std::string getLoginNotice(ServiceContext& context, const SoapRequest& request);
std::string getShareInfo(ServiceContext& context, const SoapRequest& request);
std::string getBindMode(ServiceContext& context, const SoapRequest& request);
std::string getLinkInfo(ServiceContext& context, const SoapRequest& request);

// RecordMethods.cpp
std::string getRecordRoomGameList(ServiceContext& context, const SoapRequest& request);
std::string getRecordRoomGameInfo(ServiceContext& context, const SoapRequest& request);
std::string getRecordRoomOutDate(ServiceContext& context, const SoapRequest& request);
std::string getRecordRoomOutDateShareInfo(ServiceContext& context, const SoapRequest& request);
std::string getRecordRoomOutDateByShareCode(ServiceContext& context, const SoapRequest& request);

// InvitationMethods.cpp
std::string getBindShare(ServiceContext& context, const SoapRequest& request);
// Needs userid and pwd; reads the ledger and the inviter under rewardMutex and grants nothing.
std::string getBindProgress(ServiceContext& context, const SoapRequest& request);
// Binds the caller to the account named by codeid; one's own code, a second binding and binding to
// a friend one invited are refused.
std::string getBindReward1(ServiceContext& context, const SoapRequest& request);
// Grants the pending rewards one by one and reports the sum that succeeded, failing if that is 0.
std::string getBindReward2(ServiceContext& context, const SoapRequest& request);

// PurchaseMethods.cpp
std::string requestProducts(ServiceContext& context, const SoapRequest& request);
std::string weixinPay(ServiceContext& context, const SoapRequest& request);

}  // namespace server::web
