#pragma once
// Events the login-server handler posts on the custom-event bus.
namespace protocol {

constexpr const char* EVENT_SERVER_SUCCESS = "EVENT_SERVER_SUCCESS";
constexpr const char* WECHAT_EVENT_SERVER_SUCCESS = "WECHAT_EVENT_SERVER_SUCCESS";
constexpr const char* EVENT_INIT_LOGON_ERROR = "EVENT_INIT_LOGON_ERROR";  // payload: StringObject
constexpr const char* WECHAT_EVENT_SERVER_FAIL = "WECHAT_EVENT_SERVER_FAIL";
constexpr const char* EVENT_PLAZA_LOGON_FINISH = "EVENT_PLAZA_LOGON_FINISH";
constexpr const char* EVENT_GET_ROOMLIST = "EVENT_GET_ROOMLIST";

}  // namespace protocol
