#pragma once
// Names of the notifications that carry web-service results (the result dictionary, or none when
// the call brought no usable data) and head-picture downloads (no object).
namespace services {

constexpr const char* GET_USER_LOGIN_WITH_WECHAT = "GET_USER_LOGIN_WITH_WECHAT";
constexpr const char* GET_WECHAT_SHARE_INFO_EVENT = "GET_WECHAT_SHARE_INFO_EVENT";
constexpr const char* GET_WECHAT_SHARE_INFO_EVENT_2 = "GET_WECHAT_SHARE_INFO_EVENT_2";
constexpr const char* GET_RECORD_ROOMGAME_LIST_EVENT = "GET_RECORD_ROOMGAME_LIST_EVENT";
constexpr const char* GET_RECORD_ROOMGAME_INFO_EVENT = "GET_RECORD_ROOMGAME_INFO_EVENT";
constexpr const char* GET_RECORD_ROOMOUTDATE_SHARE_EVENT = "GET_RECORD_ROOMOUTDATE_SHARE_EVENT";
constexpr const char* GET_TAVU_RESPONSREPLAY = "GET_TAVU_RESPONSREPLAY";
constexpr const char* GET_TAVU_RESPONSREPLAY_OTHER = "GET_TAVU_RESPONSREPLAY_OTHER";
constexpr const char* REQUEST_GET_BIND_MODE = "REQUEST_GET_BIND_MODE";
constexpr const char* REQUEST_BIND_SHARE_INFO_MSG = "REQUEST_BIND_SHARE_INFO_MSG";
constexpr const char* REQUEST_GET_BIND_PROGRESS = "REQUEST_GET_BIND_PROGRESS";
constexpr const char* REQUEST_GET_BIND_REWARD1 = "REQUEST_GET_BIND_REWARD1";
constexpr const char* REQUEST_GET_BIND_REWARD2 = "REQUEST_GET_BIND_REWARD2";

constexpr const char* WECHAT_HEAD_ICON_DOWNLOAD_FINISHED_1 = "WECHAT_HEAD_ICON_DOWNLOAD_FINISHED_1";
constexpr const char* WECHAT_HEAD_ICON_DOWNLOAD_FINISHED_2 = "WECHAT_HEAD_ICON_DOWNLOAD_FINISHED_2";

}  // namespace services
