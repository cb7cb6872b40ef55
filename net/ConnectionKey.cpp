// The default connection key of a client's first packet.
#include <sys/random.h>
#include <sys/time.h>


#include "net/CipherConstants.h"
#include "net/PacketCipher.h"
#include "net/PacketFormat.h"

namespace net {

namespace {

// Milliseconds since the epoch cut to their low 32 bits, so the value wraps about every 49.7 days.
uint32_t millisecondClock() {
    timeval now{};
    gettimeofday(&now, nullptr);
    return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000u +
                                 static_cast<uint64_t>(now.tv_usec) / 1000u);
}

// getrandom may deliver fewer bytes than asked, so it is called again for the rest; after a
// failure the remaining bytes keep what the caller put there.
void fillRandom(uint8_t* bytes, size_t size) {
    size_t done = 0;
    while (done < size) {
        ssize_t got = getrandom(bytes + done, size - done, 0);
        if (got <= 0) break;  // the clock readings below still vary the key
        done += static_cast<size_t>(got);
    }
}

}  // namespace

uint32_t makeConnectionKey() {
    uint8_t record[16] = {};
    fillRandom(record, sizeof record);
    uint32_t first = millisecondClock();
    uint32_t second = millisecondClock();
    uint32_t mixed = (first * second) ^ readUint32(record) ^ readUint16(record + 4) ^
                     readUint16(record + 6) ^ readUint32(record + 8);
    uint16_t seed = static_cast<uint16_t>(mixed);
    // The low half comes from the seed and the high half from a step of zero; XORing the packet
    // key gives it the same form as the later chain keys.
    uint32_t key = static_cast<uint32_t>(PacketCipher::SeedRandMap(seed)) |
                   (static_cast<uint32_t>(PacketCipher::SeedRandMap(0)) << 16);
    return key ^ GetSocketPacketKey();
}

}  // namespace net
