#pragma once
// Percent-encoded texts of request targets and form bodies ("a=1&b=x%20y"). Decoding never fails:
// a "%" not followed by two hexadecimal digits stays as it is, so a hostile text only ever names
// something that does not exist.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server::web {

using TextPairs = std::vector<std::pair<std::string, std::string>>;

// 0..15 for a hexadecimal digit of either case, -1 for anything else.
int hexDigitValue(char c);

// "%41" becomes "A"; with plusIsSpace (query and form values) "+" becomes a blank.
std::string percentDecoded(std::string_view text, bool plusIsSpace);

// The fields of "name=value&name=value" in order, both decoded; a field without "=" has an
// empty value; empty fields are skipped.
TextPairs parseUrlEncoded(std::string_view text);

// The first value of the named field; null when there is none.
const std::string* findField(const TextPairs& fields, std::string_view name);

}  // namespace server::web
