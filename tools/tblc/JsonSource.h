#pragma once
// JSON sources: an array of objects, one per record, with "key" and one member per field. An
// int32 field is a number, or an array of numbers for a field of several values; a text field
// is a string, or an array of strings joined with line feeds (long texts stay readable). Members
// whose name starts with '#' are notes and are not compiled.
#include <string>
#include <vector>

#include "app/TableCatalog.h"
#include "tools/tblc/SourceRow.h"

namespace tblc {

// Throws std::runtime_error with the place of the first problem.
std::vector<SourceRow> readJsonSource(const std::string& text, const TableSchema& schema,
                                      const std::string& fileName);

}  // namespace tblc
