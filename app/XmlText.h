#pragma once
// Escaping of text put into XML element contents and attribute values: the one way the client,
// the local server and the tests write XML text.
#include <string>
#include <string_view>

// The five markup characters become entities; a carriage return becomes "&#13;" (a raw one
// would be read back as a line feed); other control characters, which XML 1.0 cannot carry,
// are dropped. Tab, line feed and every byte from 0x20 up (UTF-8 included) stay as they are.
std::string xmlEscaped(std::string_view text);
