#pragma once
// The field layout of every packaged table, derived from the row types, so that tools (the table
// compiler, the table printer) read and write records exactly as the client does.
#include <cstdint>
#include <string>
#include <vector>

enum class TableFieldKind {
    Int32,  // one or more little-endian int32 values
    Text,   // zero-terminated UTF-8 in a fixed field
};

struct TableField {
    std::string name;
    TableFieldKind kind;
    uint32_t offset;  // from the start of the record
    uint32_t size;    // bytes
    uint32_t count() const { return kind == TableFieldKind::Int32 ? size / 4 : 1; }
};

struct TableSchema {
    std::string file;     // packaged path, e.g. "table/ErrorCode_c.tbl"
    std::string rowType;  // e.g. "ErrorCode"
    uint32_t recordSize;
    std::vector<TableField> fields;  // after the key, in record order

    // "ErrorCode_c" for "table/ErrorCode_c.tbl": the name sources and tools use.
    std::string baseName() const;
};

// Every table the client loads, in loading order.
const std::vector<TableSchema>& tableSchemas();

// By base name ("ErrorCode_c"), file name ("ErrorCode_c.tbl") or packaged path; null when unknown.
const TableSchema* findTableSchema(const std::string& name);

// Puts a zero in the last byte of every text field of a record of that table.
void terminateTextFields(const TableSchema& schema, uint8_t* record);

// One line for people checking data: "key=8 szMessage="..."" with int32 arrays as [a,b,...] and
// texts quoted (quotes, backslashes and control bytes escaped). Texts stop at their terminator
// or the end of their field.
std::string describeRecord(const TableSchema& schema, const uint8_t* record);
