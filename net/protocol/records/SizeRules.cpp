/*
 * Decides by length whether a received payload may be read as a record. Constant tables pair a
 * main and sub command with a rule; a find function returns a pointer into its table, or null, and
 * sizeRuleHolds then tests the payload against the rule. The scene command is absent from the room
 * table because its size depends on the game status, so it has its own lookup.
 */
#include "net/protocol/records/SizeRules.h"

#include <cstring>

#include "net/protocol/records/Commands.h"

namespace protocol {

namespace {

using K = SizeRule::Kind;

constexpr SizeRule any() { return {K::Any, 0, 0, 0}; }
constexpr SizeRule atLeast(uint16_t n) { return {K::AtLeast, n, 0, 0}; }
constexpr SizeRule exactly(uint16_t n) { return {K::Exactly, n, 0, 0}; }
constexpr SizeRule moreThan(uint16_t n) { return {K::MoreThan, n, 0, 0}; }
constexpr SizeRule multipleOf(uint16_t n) { return {K::MultipleOf, n, 0, 0}; }
// The order is smallest payload, bytes before the text, then position of the uint16 text length;
// textTail(5, 4, 2) fits _CMD_GR_Message.
constexpr SizeRule textTail(uint16_t minimum, uint16_t header, uint16_t lengthOffset) {
    return {K::TextTail, minimum, header, lengthOffset};
}

using namespace room;

// The numbers repeat the WIRE_SIZE values by hand, and nothing here ties the two together at
// compile time. Smaller minimums are deliberate where a text may be cut short, as with the 4 of
// the logon failure.
constexpr CommandSizeRule kRoomRules[] = {
    {MDM_GR_LOGON, SUB_GR_LOGON_FINISH, any()},
    {MDM_GR_LOGON, SUB_GR_LOGON_FAILURE, atLeast(4)},
    {MDM_GR_LOGON, SUB_GR_LOGON_SERVER, atLeast(8)},
    {MDM_GR_USER, SUB_GR_USER_COME, atLeast(104)},
    {MDM_GR_USER, SUB_GR_USER_STATUS, atLeast(12)},
    {MDM_GR_USER, SUB_GR_USER_SCORE, atLeast(52)},
    {MDM_GR_USER, SUB_GR_SIT_FAILED, moreThan(256)},
    {MDM_GR_USER, SUB_GR_USER_PROPS, exactly(24)},
    {MDM_GR_USER, SUB_GR_USER_CHAT, textTail(16, 16, 0)},
    {MDM_GR_SYSTEM, SUB_GR_MESSAGE, textTail(5, 4, 2)},
    {MDM_GF_GAME, SUB_S_GAME_START, atLeast(36)},
    {MDM_GF_GAME, SUB_S_OUT_CARD, atLeast(4)},
    {MDM_GF_GAME, SUB_S_SEND_CARD, atLeast(12)},
    {MDM_GF_GAME, SUB_S_OPERATE_NOTIFY, atLeast(16)},
    {MDM_GF_GAME, SUB_S_OPERATE_RESULT, atLeast(24)},
    {MDM_GF_GAME, SUB_S_GAME_END, atLeast(640)},
    {MDM_GF_GAME, SUB_S_QUYU, exactly(260)},
    {MDM_GF_GAME, SUB_S_READY_PLAY, exactly(4)},
    {MDM_GF_GAME, SUB_S_TABLE_USER_INFO, exactly(144)},
    {MDM_GF_GAME, SUB_S_DISMISS_INFO, exactly(156)},
    {MDM_GF_GAME, SUB_S_CHIP, exactly(2)},
    {MDM_GF_GAME, SUB_S_CHIP_RESULT, exactly(12)},
    {MDM_GF_GAME, SUB_S_LISTEN_CARD, atLeast(2)},
    {MDM_GF_GAME, SUB_S_VOICE_CHAT, atLeast(102)},
    {MDM_GF_FRAME, SUB_GF_OPTION, exactly(2)},
    {MDM_GF_FRAME, SUB_GF_USER_CHAT, textTail(16, 16, 0)},
    {MDM_GF_FRAME, SUB_GF_MESSAGE, textTail(5, 4, 2)},
};

constexpr CommandSizeRule kPlazaRules[] = {
    {plaza::MDM_GP_LOGON, plaza::SUB_GP_LOGON_SUCCESS, atLeast(128)},
    {plaza::MDM_GP_LOGON, plaza::SUB_GP_LOGON_FAILURE, atLeast(4)},
    {plaza::MDM_GP_LOGON, plaza::SUB_GP_LOGON_FINISH, any()},
    {plaza::MDM_GP_LOGON, plaza::SUB_GP_SHOW_RECHARGE, any()},
    {plaza::MDM_GP_LOGON, plaza::SUB_GP_WECHAT_LOGON_SUCCESS, atLeast(48)},
    {plaza::MDM_GP_LOGON, plaza::SUB_GP_WECHAT_LOGON_FAILURE, any()},
    {plaza::MDM_GP_LOGON, plaza::SUB_GP_LOGON_SERVER_ID, atLeast(8)},
    {plaza::MDM_GP_LOGON, plaza::SUB_GP_OPEN_RED_PACKET, any()},
    {plaza::MDM_GP_LOGON, plaza::SUB_GP_SHOW_DT_AND_ZFB, any()},
    {plaza::MDM_GP_LOGON, plaza::SUB_GP_USE_VOICE_KIT, any()},
    {plaza::MDM_GP_SERVER_LIST, plaza::SUB_GP_LIST_KIND, multipleOf(84)},
    {plaza::MDM_GP_SERVER_LIST, plaza::SUB_GP_LIST_SERVER, multipleOf(208)},
    {plaza::MDM_GP_SERVER_LIST, plaza::SUB_GP_LIST_FINISH, any()},
};

struct SceneRule {
    uint8_t status;
    SizeRule rule;
};

// Each scene has a different exact size, so a payload that belongs to another status is rejected.
constexpr SceneRule kSceneRules[] = {
    {GS_FREE, exactly(12)},
    {GS_CHIP, exactly(24)},
    {GS_PLAYING, exactly(524)},
    {GS_END, exactly(20)},
};

// The array is taken by reference so that N is deduced and the loop covers the whole table. The
// first match wins.
template <size_t N>
const CommandSizeRule* find(const CommandSizeRule (&rules)[N], uint16_t main, uint16_t sub) {
    for (const auto& entry : rules) {
        if (entry.main == main && entry.sub == sub) {
            return &entry;
        }
    }
    return nullptr;
}

}  // namespace

bool sizeRuleHolds(const SizeRule& rule, const void* data, size_t size) {
    switch (rule.kind) {
        case K::Any:
            return true;
        case K::AtLeast:
            return size >= rule.value;
        case K::Exactly:
            return size == rule.value;
        case K::MoreThan:
            return size > rule.value;
        case K::MultipleOf:
            // The zero test comes first because a remainder by 0 is undefined. An empty payload
            // passes as a list with no entries; 416 bytes pass for 208 as two.
            return rule.value != 0 && size % rule.value == 0;
        case K::TextTail: {
            // Both length bytes must lie inside the payload before they are read, whatever minimum
            // the rule gives.
            if (size < rule.value || size < static_cast<size_t>(rule.lengthOffset) + 2 || data == nullptr) {
                return false;
            }
            uint16_t length;
            // Copied rather than cast, since the payload may be unaligned; the bytes are taken in
            // host order, which WireRecord.h fixes as little-endian.
            std::memcpy(&length, static_cast<const uint8_t*>(data) + rule.lengthOffset, sizeof length);
            // A message with length 6 must be exactly 4 + 6 = 10 bytes; one byte more or less
            // fails. The sum is made in size_t, so a length near 65535 does not wrap.
            return size == static_cast<size_t>(rule.textHeader) + length;
        }
    }
    // Reached only when kind holds a value outside the enumeration.
    return false;
}

const CommandSizeRule* findRoomCommandRule(uint16_t main, uint16_t sub) { return find(kRoomRules, main, sub); }

const CommandSizeRule* findPlazaCommandRule(uint16_t main, uint16_t sub) {
    return find(kPlazaRules, main, sub);
}

const SizeRule* findSceneRule(uint8_t gameStatus) {
    for (const auto& entry : kSceneRules) {
        if (entry.status == gameStatus) {
            return &entry.rule;
        }
    }
    // A status without a scene record yields null, which callers must test before using the rule.
    return nullptr;
}

}  // namespace protocol
