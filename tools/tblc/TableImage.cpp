/*
 * Lays out the binary table: a header with signature and record count, then one fixed-size record
 * per source row in source order. buildTableImage allocates the whole image, checks the keys and
 * writes them, and encodeField puts each value at the offset its schema field gives. The size and
 * range checks come before the matching writes, so nothing lands outside its field or loses bits.
 * Any problem throws, and the image is discarded.
 */
#include "tools/tblc/TableImage.h"

#include <cstring>
#include <limits>
#include <set>
#include <stdexcept>

#include "app/DataTableFile.h"
#include "tools/tblc/ValueParsing.h"

namespace tblc {

namespace {

// record points at the start of the record, where the key lies, and field.offset counts from
// there.
void encodeField(const TableField& field, const FieldValue& value, uint8_t* record, const std::string& where) {
    const std::string what = where + " " + field.name;
    if (field.kind == TableFieldKind::Text) {
        // Equality is refused as well, to leave a byte for the terminator: a field of size 16
        // takes at most 15 bytes of text. Bytes are counted, not characters.
        if (value.text.size() >= field.size) {
            throw std::runtime_error(what + ": " + std::to_string(value.text.size()) + " bytes, the field holds " +
                                     std::to_string(field.size - 1) + " and a terminator");
        }
        if (!isValidUtf8(value.text)) throw std::runtime_error(what + ": not valid UTF-8");
        // A zero inside the text would look like its terminator and hide the rest.
        if (value.text.find('\0') != std::string::npos) throw std::runtime_error(what + ": contains a zero byte");
        // No terminator is written, because the image starts out zeroed and the size check leaves
        // at least one byte over.
        std::memcpy(record + field.offset, value.text.data(), value.text.size());
        return;
    }
    if (value.numbers.size() != field.count()) {
        throw std::runtime_error(what + ": needs " + std::to_string(field.count()) + " numbers");
    }
    for (size_t n = 0; n < value.numbers.size(); ++n) {
        const int64_t number = value.numbers[n];
        if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max()) {
            throw std::runtime_error(what + ": " + std::to_string(number) + " does not fit int32");
        }
        // Passing through int32 and then uint32 keeps the two's complement pattern, so -1 is
        // stored as FFFFFFFF. Values of one field lie four bytes apart.
        dtbl::writeUint32(record + field.offset + 4 * n, static_cast<uint32_t>(static_cast<int32_t>(number)));
    }
}

}  // namespace

std::vector<uint8_t> buildTableImage(const TableSchema& schema, const std::vector<SourceRow>& rows) {
    if (rows.size() > std::numeric_limits<uint32_t>::max()) throw std::runtime_error("too many records");
    // The zero fill is needed: it supplies text terminators and defines the bytes that no field
    // covers.
    std::vector<uint8_t> image(dtbl::kHeaderSize + rows.size() * schema.recordSize, 0);
    std::memcpy(image.data(), dtbl::kSignature, sizeof dtbl::kSignature);
    dtbl::writeUint32(image.data() + 4, static_cast<uint32_t>(rows.size()));

    std::set<int64_t> keys;
    for (size_t i = 0; i < rows.size(); ++i) {
        const SourceRow& row = rows[i];
        // Checked while the key is still 64 bits wide; after the cast below, -1 would pass as
        // 4294967295.
        if (row.key < 0 || row.key > std::numeric_limits<uint32_t>::max()) {
            throw std::runtime_error(row.where + ": key " + std::to_string(row.key) + " does not fit uint32");
        }
        if (!keys.insert(row.key).second) {
            throw std::runtime_error(row.where + ": key " + std::to_string(row.key) + " occurs twice");
        }
        // Guards the loop below, which pairs schema fields and row values by index.
        if (row.fields.size() != schema.fields.size()) throw std::runtime_error(row.where + ": wrong field count");
        uint8_t* record = image.data() + dtbl::kHeaderSize + i * schema.recordSize;
        dtbl::writeUint32(record, static_cast<uint32_t>(row.key));
        for (size_t f = 0; f < schema.fields.size(); ++f) encodeField(schema.fields[f], row.fields[f], record, row.where);
    }
    return image;
}

}  // namespace tblc
