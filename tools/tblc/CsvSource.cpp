/*
 * Turns CSV text into SourceRow records in two passes. splitCsv scans the characters into rows of
 * raw cells and notes the line where each row starts. readCsvSource takes the first of these rows
 * as the header, compares it with the columns the schema calls for, and then picks cells from the
 * later rows by position. Int32 range, text length and duplicate keys are not checked here;
 * buildTableImage does that with the rows returned.
 */
#include "tools/tblc/CsvSource.h"

#include <stdexcept>

#include "tools/tblc/ValueParsing.h"

namespace tblc {

std::vector<CsvLine> splitCsv(const std::string& text, const std::string& fileName) {
    std::vector<CsvLine> lines;
    size_t i = 0;
    int lineNumber = 1;
    while (i < text.size()) {
        const int startLine = lineNumber;
        // Tested just at the start of a row, so a '#' later in a line or inside a quoted cell is
        // ordinary text.
        if (text[i] == '#') {
            while (i < text.size() && text[i] != '\n') ++i;
            // Steps over the line feed. If the comment ends the text, i lands one past the size,
            // which the outer loop condition still handles.
            ++i;
            ++lineNumber;
            continue;
        }
        CsvLine line{startLine, {}};
        std::string cell;
        bool quoted = false;
        bool endOfLine = false;
        while (i < text.size() && !endOfLine) {
            const char c = text[i++];
            if (quoted) {
                if (c == '"') {
                    // Inside quotes, a doubled quote is one literal quote and a single one closes
                    // the quoted part: "a""b" in quotes yields a"b.
                    if (i < text.size() && text[i] == '"') {
                        cell += '"';
                        ++i;
                    } else {
                        quoted = false;
                    }
                } else {
                    if (c == '\n') ++lineNumber;
                    // Within quotes commas, line feeds and carriage returns are all kept as
                    // content; outside them a carriage return is dropped, so CRLF and LF files
                    // split alike.
                    cell += c;
                }
            } else if (c == '"') {
                quoted = true;
            } else if (c == ',') {
                line.cells.push_back(cell);
                cell.clear();
            } else if (c == '\n') {
                ++lineNumber;
                endOfLine = true;
            } else if (c != '\r') {
                cell += c;
            }
        }
        // The text ended with a quote still open. The starting line is reported, since the scan
        // has by then swallowed the rest of the file.
        if (quoted) {
            throw std::runtime_error(fileName + ":" + std::to_string(startLine) + ": unterminated quote");
        }
        // The last cell has no comma after it and is added here. "a,b," therefore gives three
        // cells, the last one empty.
        line.cells.push_back(cell);
        // An empty line produces one empty cell and is dropped, whereas "," gives two empty cells
        // and stays a row.
        const bool blank = line.cells.size() == 1 && line.cells[0].empty();
        if (!blank) lines.push_back(std::move(line));
    }
    return lines;
}

namespace {

// Builds the header that the schema demands. An int32 field "cost" with three values gives
// key,cost[0],cost[1],cost[2]; a single-valued field keeps its bare name.
std::vector<std::string> expectedColumns(const TableSchema& schema) {
    std::vector<std::string> columns{"key"};
    for (const auto& field : schema.fields) {
        if (field.kind == TableFieldKind::Int32 && field.count() > 1) {
            for (uint32_t n = 0; n < field.count(); ++n) {
                columns.push_back(field.name + "[" + std::to_string(n) + "]");
            }
        } else {
            columns.push_back(field.name);
        }
    }
    return columns;
}

std::string joined(const std::vector<std::string>& columns) {
    std::string text;
    for (const auto& column : columns) text += (text.empty() ? "" : ",") + column;
    return text;
}

}  // namespace

std::vector<SourceRow> readCsvSource(const std::string& text, const TableSchema& schema,
                                     const std::string& fileName) {
    const std::vector<CsvLine> lines = splitCsv(text, fileName);
    if (lines.empty()) throw std::runtime_error(fileName + ": no header row");

    // Which cells of a row are compiled (notes columns are skipped).
    const std::vector<std::string> expected = expectedColumns(schema);
    // Holds the positions of the compiled columns: the header "key,#note,name" gives {0, 2}.
    std::vector<size_t> compiled;
    std::vector<std::string> named;
    for (size_t c = 0; c < lines[0].cells.size(); ++c) {
        const std::string& name = trimmed(lines[0].cells[c]);
        if (!name.empty() && name[0] == '#') continue;
        compiled.push_back(c);
        named.push_back(name);
    }
    // Vector comparison makes order count as well as names. The rows below rely on that, as they
    // read cells purely by position.
    if (named != expected) {
        throw std::runtime_error(fileName + ":" + std::to_string(lines[0].lineNumber) +
                                 ": header must be \"" + joined(expected) + "\" (plus '#' notes), not \"" +
                                 joined(named) + "\"");
    }

    std::vector<SourceRow> rows;
    for (size_t r = 1; r < lines.size(); ++r) {
        const CsvLine& line = lines[r];
        const std::string where = fileName + ":" + std::to_string(line.lineNumber);
        // Equal cell counts guarantee that the positions in compiled, taken from the header, exist
        // in this row too.
        if (line.cells.size() != lines[0].cells.size()) {
            throw std::runtime_error(where + ": " + std::to_string(line.cells.size()) + " cells, header has " +
                                     std::to_string(lines[0].cells.size()));
        }
        SourceRow row;
        row.where = where;
        size_t next = 0;
        // Each call hands out the next compiled cell, so the calls must follow the order of
        // expectedColumns: the key, then the fields in schema order, with count() calls for an
        // int32 field.
        auto cell = [&]() -> const std::string& { return line.cells[compiled[next++]]; };
        row.key = parseInteger(cell(), where + " key");
        for (const auto& field : schema.fields) {
            FieldValue value;
            if (field.kind == TableFieldKind::Int32) {
                for (uint32_t n = 0; n < field.count(); ++n) {
                    value.numbers.push_back(parseInteger(cell(), where + " " + field.name));
                }
            } else {
                // Text is taken as it stands, with leading and trailing blanks; numbers are
                // trimmed by parseInteger.
                value.text = cell();
            }
            row.fields.push_back(std::move(value));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace tblc
