#pragma once
// Command numbers (main / sub) of the login server and of the game servers, both directions.
#include <cstdint>

namespace protocol {

// Constants every record and sender shares.
constexpr uint8_t CLIENT_KIND = 22;        // identifies this client to both servers
constexpr uint8_t ROOM_LOGON_MODE = 2;     // logon mode of the game-server logon
constexpr uint16_t PLAZA_VERSION = 1;      // both version words of the guest logon
constexpr uint16_t INVALID_TABLE = 0xFFFF;
constexpr uint16_t INVALID_CHAIR = 0xFFFF;
constexpr uint16_t PRIVATE_ROOM_KIND_ID = 130;  // this game's servers in the server list
constexpr int LOGIN_SERVER_PORT = 7601;

// The transport's own command; it never reaches a protocol handler.
namespace transport {
constexpr uint16_t MDM_KN_COMMAND = 0;
constexpr uint16_t SUB_KN_DETECT_SOCKET = 1;  // keep-alive probe and its answer
}  // namespace transport

// Login (plaza) server.
namespace plaza {
constexpr uint16_t MDM_GP_LOGON = 1;
constexpr uint16_t SUB_GP_LOGON_GUEST = 1;
constexpr uint16_t SUB_GP_REGISTER_GUEST = 5;
constexpr uint16_t SUB_GP_LOGON_WECHAT = 6;
constexpr uint16_t SUB_GP_LOGON_SUCCESS = 100;
constexpr uint16_t SUB_GP_LOGON_FAILURE = 101;
constexpr uint16_t SUB_GP_LOGON_FINISH = 102;
constexpr uint16_t SUB_GP_SHOW_RECHARGE = 106;
constexpr uint16_t SUB_GP_WECHAT_LOGON_SUCCESS = 110;
constexpr uint16_t SUB_GP_WECHAT_LOGON_FAILURE = 111;
constexpr uint16_t SUB_GP_LOGON_SERVER_ID = 112;
constexpr uint16_t SUB_GP_OPEN_RED_PACKET = 115;
constexpr uint16_t SUB_GP_SHOW_DT_AND_ZFB = 116;
constexpr uint16_t SUB_GP_USE_VOICE_KIT = 117;

constexpr uint16_t MDM_GP_SERVER_LIST = 2;
constexpr uint16_t SUB_GP_LIST_KIND = 101;
constexpr uint16_t SUB_GP_LIST_SERVER = 103;
constexpr uint16_t SUB_GP_LIST_FINISH = 104;

constexpr uint16_t MDM_GP_SYSTEM = 3;  // accepted and ignored
constexpr uint16_t MDM_GP_USER = 4;    // accepted and ignored

// The single byte of the guest registration request.
constexpr uint8_t REGISTER_GUEST_BYTE = CLIENT_KIND;
}  // namespace plaza

// Game (room) server.
namespace room {
constexpr uint16_t MDM_GR_LOGON = 1;
constexpr uint16_t SUB_GR_LOGON_USERID = 2;      // to server
constexpr uint16_t SUB_GR_REQUEST_ROOM = 4;      // to server
constexpr uint16_t SUB_GR_LOGON_FINISH = 100;
constexpr uint16_t SUB_GR_LOGON_FAILURE = 101;
constexpr uint16_t SUB_GR_LOGON_SERVER = 105;

constexpr uint16_t MDM_GR_USER = 2;
constexpr uint16_t SUB_GR_USER_SIT_REQ = 1;        // to server
constexpr uint16_t SUB_GR_USER_STANDUP_REQ = 3;    // to server
constexpr uint16_t SUB_GR_USER_LEFT_GAME_REQ = 4;  // to server
constexpr uint16_t SUB_GR_USER_COME = 100;
constexpr uint16_t SUB_GR_USER_STATUS = 101;
constexpr uint16_t SUB_GR_USER_SCORE = 102;
constexpr uint16_t SUB_GR_SIT_FAILED = 103;
constexpr uint16_t SUB_GR_USER_PROPS = 118;
constexpr uint16_t SUB_GR_USER_CHAT = 200;

constexpr uint16_t MDM_GR_INFO = 3;         // accepted and ignored
constexpr uint16_t MDM_GR_STATUS = 4;       // accepted and ignored
constexpr uint16_t MDM_GR_SYSTEM = 10;
constexpr uint16_t SUB_GR_MESSAGE = 100;
constexpr uint16_t MDM_GR_SERVER_INFO = 11;  // accepted and ignored

constexpr uint16_t MDM_GF_GAME = 100;
// client to server
constexpr uint16_t SUB_C_OUT_CARD = 1;
constexpr uint16_t SUB_C_CHIP = 2;
constexpr uint16_t SUB_C_OPERATE_CARD = 3;
constexpr uint16_t SUB_C_CANCEL_TING = 5;
constexpr uint16_t SUB_C_VOICE_CHAT = 11;
constexpr uint16_t SUB_C_QUYU = 12;
constexpr uint16_t SUB_C_DISSOLVE_TABLE = 15;
constexpr uint16_t SUB_C_LEAVE_TABLE = 16;
constexpr uint16_t SUB_C_REQUEST_DISMISS = 17;
constexpr uint16_t SUB_C_DISMISS_VOTE = 18;
constexpr uint16_t SUB_C_SINGLE_ROUND_READY = 19;
// server to client
constexpr uint16_t SUB_S_GAME_START = 100;
constexpr uint16_t SUB_S_OUT_CARD = 101;
constexpr uint16_t SUB_S_SEND_CARD = 102;
constexpr uint16_t SUB_S_OPERATE_NOTIFY = 103;
constexpr uint16_t SUB_S_OPERATE_RESULT = 104;
constexpr uint16_t SUB_S_GAME_END = 105;
constexpr uint16_t SUB_S_QUYU = 109;
constexpr uint16_t SUB_S_READY_PLAY = 110;
constexpr uint16_t SUB_S_TABLE_USER_INFO = 111;
constexpr uint16_t SUB_S_DISMISS_INFO = 115;
constexpr uint16_t SUB_S_CHIP = 117;
constexpr uint16_t SUB_S_CHIP_RESULT = 118;
constexpr uint16_t SUB_S_LISTEN_CARD = 119;
constexpr uint16_t SUB_S_VOICE_CHAT = 133;
// game sub commands outside this range are ignored without a lookup
constexpr uint16_t SUB_S_FIRST = 100;
constexpr uint16_t SUB_S_LAST = 133;

constexpr uint16_t MDM_GF_FRAME = 101;
constexpr uint16_t SUB_GF_TABLE_READY = 1;  // to server
constexpr uint16_t SUB_GF_USER_READY = 2;   // to server
constexpr uint16_t SUB_GF_OPTION = 100;
constexpr uint16_t SUB_GF_SCENE = 101;
constexpr uint16_t SUB_GF_USER_CHAT = 200;
constexpr uint16_t SUB_GF_MESSAGE = 300;

constexpr uint16_t MDM_GF_PRIVATE = 106;  // client to server only
constexpr uint16_t SUB_GF_CREATE_TABLE = 228;
constexpr uint16_t SUB_GF_JOIN_TABLE = 229;

// Game status of the table (cbGameStatus of the game option); selects the scene record.
constexpr uint8_t GS_FREE = 0;
constexpr uint8_t GS_CHIP = 101;
constexpr uint8_t GS_PLAYING = 102;
constexpr uint8_t GS_END = 103;

// User status in the room (cbUserStatus).
constexpr uint8_t US_NULL = 0;      // gone from the room
constexpr uint8_t US_FREE = 1;      // in the room, not at a table
constexpr uint8_t US_SIT = 2;
constexpr uint8_t US_READY = 3;
constexpr uint8_t US_LOOKON = 4;    // looking on; ignored by the client
constexpr uint8_t US_PLAYING = 5;
constexpr uint8_t US_OFFLINE = 6;

// Type bits of system and table messages.
constexpr uint16_t SMT_INFO = 0x0001;
constexpr uint16_t SMT_EJECT = 0x0002;
constexpr uint16_t SMT_CLOSE_GAME = 0x1000;
constexpr uint16_t SMT_SHOW_RECHARGE = 0x2000;
constexpr uint16_t SMT_CLOSE_ROOM = 0x4000;

// Operation bits of masks and operate codes.
constexpr uint16_t WIK_NULL = 0x00;
constexpr uint16_t WIK_PENG = 0x08;
constexpr uint16_t WIK_GANG = 0x10;
constexpr uint16_t WIK_LISTEN = 0x20;
constexpr uint16_t WIK_CHI_HU = 0x40;
}  // namespace room

}  // namespace protocol
