#pragma once
// The same-address warning: every seated player with the network address the game server reports,
// the players who share an address in red, so that accounts playing from one place stand out.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Layer.h"

class GlobalUserData;

class PlayerIPTipsLayer : public engine::Layer {
public:
    static constexpr const char* kName = "PlayerIPTipsLayer";
    static constexpr int kZOrder = 99;

    // An address as the game server reports it (first number in the lowest byte), "a.b.c.d".
    static std::string dottedAddress(uint32_t address);
    // Whether two of the seated players share a non-zero address.
    static bool hasSharedAddress(const std::vector<GlobalUserData*>& seated);

    // The seated players in chair order.
    static PlayerIPTipsLayer* create(const std::vector<GlobalUserData*>& seated);
    bool initWithPlayers(const std::vector<GlobalUserData*>& seated);
};
