#pragma once
// The cipher constants as one JSON object, so that another implementation of the protocol can be
// checked against ours: {"packetKey": N, "multiplier": N, "addend": N, "mapStep": N,
// "sendMap": [256 numbers]}.
#include <string>

namespace net {

std::string cipherConstantsJson();

}  // namespace net
