#pragma once
// A small JSON reader for the table sources (RFC 8259: objects, arrays, strings with escapes,
// numbers, true, false, null). The build's sanitizers reject the system JSON library's internal
// pointer arithmetic, and the sources need nothing more than this.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tblc {

struct JsonValue {
    enum class Kind { Null, Bool, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    bool integral = false;  // the number was written without fraction or exponent and fits int64
    int64_t integer = 0;
    double number = 0.0;
    std::string text;
    std::vector<JsonValue> items;
    std::vector<std::pair<std::string, JsonValue>> members;  // in document order

    const JsonValue* member(const std::string& name) const;
};

// Throws std::runtime_error with the byte offset of the first problem.
JsonValue parseJson(const std::string& text);

}  // namespace tblc
