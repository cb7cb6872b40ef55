#pragma once
// RFC 4648 Base64 with padding; friend names travel in it so that any nickname survives the
// client's JSON and text handling unchanged, and HTTP basic credentials arrive in it.
#include <optional>
#include <string>
#include <string_view>

namespace server::web {

// The client's own encoder (app/Base64.h): both ends write the same text.
std::string base64Encode(std::string_view bytes);
// None unless the text is padded Base64 of the standard alphabet and nothing else.
std::optional<std::string> base64Decode(std::string_view text);

}  // namespace server::web
