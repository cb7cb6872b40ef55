#pragma once
// One record of a readable table source, its values in the order of the table's fields.
#include <cstdint>
#include <string>
#include <vector>

namespace tblc {

struct FieldValue {
    std::vector<int64_t> numbers;  // int32 fields
    std::string text;              // text fields
};

struct SourceRow {
    int64_t key = 0;
    std::vector<FieldValue> fields;
    std::string where;  // "file:line" or "file:[index]" for messages
};

}  // namespace tblc
