// The cipher constants: the receive map must undo the send map, and the published JSON must say
// exactly what the cipher uses.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <set>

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

TEST(CipherConstants, JsonCarriesTheValuesInUse) {
    rapidjson::Document doc;
    const std::string json = net::cipherConstantsJson();
    ASSERT_FALSE(doc.Parse(json.c_str()).HasParseError()) << json;
    const auto& c = net::cipherConstants();
    EXPECT_EQ(doc["packetKey"].GetUint(), c.packetKey);
    EXPECT_EQ(doc["packetKey"].GetUint(), net::GetSocketPacketKey());
    EXPECT_EQ(doc["multiplier"].GetUint(), c.multiplier);
    EXPECT_EQ(doc["addend"].GetUint(), c.addend);
    EXPECT_EQ(doc["mapStep"].GetUint(), c.mapStep);
    const auto& map = doc["sendMap"];
    ASSERT_TRUE(map.IsArray());
    ASSERT_EQ(map.Size(), 256u);
    for (unsigned i = 0; i < 256; ++i) EXPECT_EQ(map[i].GetUint(), net::GetSendMapData(static_cast<uint8_t>(i)));
    EXPECT_EQ(doc.MemberCount(), 5u);
}

}  // namespace
