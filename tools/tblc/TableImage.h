#pragma once
// Turns source rows into the bytes of a DTBL file, checking what the client relies on: unique
// keys, numbers that fit int32 (keys uint32), texts of valid UTF-8 that fit their field with the
// terminator.
#include <cstdint>
#include <string>
#include <vector>

#include "app/TableCatalog.h"
#include "tools/tblc/SourceRow.h"

namespace tblc {

// Throws std::runtime_error naming the row of the first problem.
std::vector<uint8_t> buildTableImage(const TableSchema& schema, const std::vector<SourceRow>& rows);

}  // namespace tblc
