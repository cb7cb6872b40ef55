#pragma once
// RFC 4648 Base64 with padding; friend names travel in it so that any nickname survives the
// client's JSON and text handling unchanged.
#include <string>
#include <string_view>

namespace server::web {

std::string base64Encode(std::string_view bytes);

}  // namespace server::web
