#pragma once
// CSV sources: a header row naming the columns ("key", then each field; an int32 array field of n
// values takes n columns "name[0]".."name[n-1]"), then one row per record. Fields may be quoted
// ("" for a quote inside). Lines starting with '#' are comments; columns whose header starts with
// '#' are notes for people and tools and are not compiled.
#include <string>
#include <vector>

#include "app/TableCatalog.h"
#include "tools/tblc/SourceRow.h"

namespace tblc {

// Throws std::runtime_error with the place of the first problem.
std::vector<SourceRow> readCsvSource(const std::string& text, const TableSchema& schema,
                                     const std::string& fileName);

// Splits one CSV document into rows of cells; line numbers are kept for messages.
struct CsvLine {
    int lineNumber;
    std::vector<std::string> cells;
};
std::vector<CsvLine> splitCsv(const std::string& text, const std::string& fileName);

}  // namespace tblc
