/*
 * Holds the table of callable methods and the lookups over it. A call is matched by name and
 * endpoint to an entry, whose handler then reads its parameters through argument. Adding a method
 * means adding a table entry with its handler.
 */
#include "server/web/ServiceMethods.h"

#include "server/web/MethodHandlers.h"

namespace server::web {

// Built on first use and not modified afterwards, so the pointers that findMethod and methodsOf
// return stay valid while the program runs. The names are matched exactly as spelled here, odd
// spellings included, so correcting one would break the calls that use it.
const std::vector<MethodSpec>& methodTable() {
    static const std::vector<MethodSpec> table = {
        {"UserLoginWithWX", Endpoint::Service, {"kindid", "siteid", "Code"}, userLoginWithWX},
        {"AddMobileReg",
         Endpoint::Service,
         {"userid", "kindid", "kindversion", "phone", "placeid", "phoneversion", "machine", "isIOS", "IsReg"},
         addMobileReg},
        {"new_GetLoginNotice", Endpoint::Service, {"typeid", "kindid"}, getLoginNotice},
        {"GetShareInfo", Endpoint::Service, {"kindid"}, getShareInfo},
        {"GetRecordQERoomGameList", Endpoint::Service, {"UserID", "PWD"}, getRecordRoomGameList},
        {"GetRecordQERoomGameInfo", Endpoint::Service, {"UserID", "PWD", "GameNum", "RoomNum"}, getRecordRoomGameInfo},
        {"GetRecordQERoomOutDate",
         Endpoint::Service,
         {"UserID", "PWD", "GameNum", "RoomNum", "PlayNum"},
         getRecordRoomOutDate},
        {"GetRecordQERoomOutDateShareInfo",
         Endpoint::Service,
         {"UserID", "PWD", "GameNum", "RoomNum", "PlayNum"},
         getRecordRoomOutDateShareInfo},
        {"GetRecordQERoomOutDateByShareCode",
         Endpoint::Service,
         {"UserID", "PWD", "ShareCode"},
         getRecordRoomOutDateByShareCode},
        {"GetBindMode", Endpoint::Service, {}, getBindMode},
        {"GetBindShare", Endpoint::Service, {"userid"}, getBindShare},
        {"GetBindProgress", Endpoint::Service, {"userid", "pwd"}, getBindProgress},
        {"GetBindReward1", Endpoint::Service, {"userid", "pwd", "codeid"}, getBindReward1},
        {"GetBindReward2", Endpoint::Service, {"userid", "pwd"}, getBindReward2},
        {"new_GetLinkInfo2", Endpoint::Service, {}, getLinkInfo},
        {"new_RequestProducts", Endpoint::Payment, {"typeid", "release"}, requestProducts},
        {"Weinxinpay", Endpoint::Payment, {"price", "cardnum", "userid", "kindid"}, weixinPay},
    };
    return table;
}

// The endpoint is part of the match: asking for "Weinxinpay" on Service gives null, although
// Payment has it. Case matters too.
const MethodSpec* findMethod(std::string_view name, Endpoint endpoint) {
    for (const MethodSpec& spec : methodTable()) {
        if (spec.endpoint == endpoint && name == spec.name) {
            return &spec;
        }
    }
    return nullptr;
}

std::vector<const MethodSpec*> methodsOf(Endpoint endpoint) {
    std::vector<const MethodSpec*> methods;
    for (const MethodSpec& spec : methodTable()) {
        if (spec.endpoint == endpoint) {
            methods.push_back(&spec);
        }
    }
    return methods;
}

// The fallback is static because a reference is returned, and a local string would be gone by
// then. Handlers therefore see a missing parameter as empty text.
const std::string& argument(const SoapRequest& request, const char* name) {
    static const std::string kMissing;
    const std::string* value = request.param(name);
    return value != nullptr ? *value : kMissing;
}

}  // namespace server::web
