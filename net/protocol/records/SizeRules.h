#pragma once
// The payload size rule of every command a server sends. A payload that breaks its rule is
// dropped silently; a command with no rule is accepted and ignored.
#include <cstddef>
#include <cstdint>

namespace protocol {

struct SizeRule {
    enum class Kind : uint8_t {
        Any,         // no payload needed
        AtLeast,     // size >= value
        Exactly,     // size == value
        MoreThan,    // size > value
        MultipleOf,  // size % value == 0 (lists of fixed-size entries)
        TextTail,    // size >= value and size == textHeader + the uint16 at lengthOffset
    };
    Kind kind;
    uint16_t value;
    uint16_t textHeader;
    uint16_t lengthOffset;
};

bool sizeRuleHolds(const SizeRule& rule, const void* data, size_t size);

struct CommandSizeRule {
    uint16_t main;
    uint16_t sub;
    SizeRule rule;
};

// Commands of a game server that the client acts on (everything else is accepted and ignored).
const CommandSizeRule* findRoomCommandRule(uint16_t main, uint16_t sub);
// Commands of the login server that the client acts on.
const CommandSizeRule* findPlazaCommandRule(uint16_t main, uint16_t sub);
// The scene record (101/101) by the stored game status; none: the scene is ignored.
const SizeRule* findSceneRule(uint8_t gameStatus);

}  // namespace protocol
