// The cipher constants: the receive map must undo the send map, and the published JSON must say
// exactly what the cipher uses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "net/CipherConstants.h"
#include "net/CipherConstantsJson.h"

namespace {

TEST(CipherConstants, ReceiveMapInvertsSendMap) {
    std::set<unsigned> images;
    for (unsigned b = 0; b < 256; ++b) {
        uint8_t sent = net::GetSendMapData(static_cast<uint8_t>(b));
        images.insert(sent);
        EXPECT_EQ(net::GetRecvMapData(sent), b) << "byte " << b;
    }
    EXPECT_EQ(images.size(), 256u) << "the send map is a permutation";
}

TEST(CipherConstants, MapStepVisitsEveryIndex) {
    // An even step would leave half of the map unused in each direction.
    std::set<unsigned> visited;
    uint8_t index = 0;
    for (int i = 0; i < 256; ++i, index = static_cast<uint8_t>(index + net::cipherConstants().mapStep)) {
        visited.insert(index);
    }
    EXPECT_EQ(visited.size(), 256u);
}

// The numbers after "key": in the JSON text: one for a number, all of them for an array.
std::vector<unsigned long> valuesOf(const std::string& json, const std::string& key) {
    std::vector<unsigned long> values;
    size_t at = json.find("\"" + key + "\": ");
    if (at == std::string::npos) return values;
    const char* p = json.c_str() + at + key.size() + 4;
    const bool array = *p == '[';
    if (array) ++p;
    do {
        char* end = nullptr;
        values.push_back(std::strtoul(p, &end, 10));
        if (end == p) return {};
        p = end;
        if (!array) break;
        if (*p == ',') p += 2;
    } while (*p != ']' && *p != '\0');
    return values;
}

TEST(CipherConstants, JsonCarriesTheValuesInUse) {
    const std::string json = net::cipherConstantsJson();
    ASSERT_EQ(json.front(), '{');
    ASSERT_EQ(json.back(), '}');
    const auto& c = net::cipherConstants();
    struct Case {
        const char* key;
        unsigned long value;
    };
    const std::vector<Case> cases = {{"packetKey", net::GetSocketPacketKey()},
                                     {"multiplier", c.multiplier},
                                     {"addend", c.addend},
                                     {"mapStep", c.mapStep}};
    for (const auto& field : cases) {
        EXPECT_EQ(valuesOf(json, field.key), std::vector<unsigned long>{field.value}) << field.key;
    }
    auto map = valuesOf(json, "sendMap");
    ASSERT_EQ(map.size(), 256u);
    for (unsigned i = 0; i < 256; ++i) EXPECT_EQ(map[i], net::GetSendMapData(static_cast<uint8_t>(i))) << i;
    EXPECT_EQ(json.rfind("]}"), json.size() - 2) << "the map is the last member";
}

}  // namespace
