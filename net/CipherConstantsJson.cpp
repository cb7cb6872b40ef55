/*
 * Prints the cipher constants into one JSON string, leaving out recvMap because it follows from
 * sendMap.
 */
#include "net/CipherConstantsJson.h"

#include <sstream>

#include "net/CipherConstants.h"

namespace net {

std::string cipherConstantsJson() {
    const CipherConstants& c = cipherConstants();
    std::ostringstream out;
    // Bytes are widened before printing, since a stream would write 65 as the letter A.
    out << "{\"packetKey\": " << c.packetKey << ", \"multiplier\": " << c.multiplier
        << ", \"addend\": " << c.addend << ", \"mapStep\": " << static_cast<unsigned>(c.mapStep)
        << ", \"sendMap\": [";
    for (size_t i = 0; i < c.sendMap.size(); ++i) {
        out << (i ? ", " : "") << static_cast<unsigned>(c.sendMap[i]);
    }
    out << "]}";
    return out.str();
}

}  // namespace net
