#pragma once
// Unguessable names for things a link or an id hands out (prepay ids, voice clips): 128 bits
// from the system's random source, as 32 lower-case hexadecimal characters.
#include <string>

namespace server::web {

std::string randomToken();

}  // namespace server::web
