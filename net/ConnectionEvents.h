#pragma once
// The events one server connection posts on the custom-event bus, with no payload, always on the
// main thread.
namespace net {

constexpr const char* EVENT_SERVER_DIDCONNECTION = "EVENT_SERVER_DIDCONNECTION";
constexpr const char* EVENT_SERVER_CONNECT_ERROR = "EVENT_SERVER_CONNECT_ERROR";
constexpr const char* EVENT_SERVER_DROPPED = "EVENT_SERVER_DROPPED";
constexpr const char* EVENT_SERVER_TIMEOUT = "EVENT_SERVER_TIMEOUT";

void postConnectionEvent(const char* eventName);

}  // namespace net
