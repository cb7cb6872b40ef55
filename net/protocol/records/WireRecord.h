#pragma once
// Conventions shared by every payload record: records are byte images of the wire layout, so the
// host must be little-endian and every offset and size is checked at compile time.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "payload records are little-endian byte images");

// Checks one field's offset inside a record; keeps the layout tables readable.
#define WIRE_OFFSET(Record, field, offset) \
    static_assert(offsetof(Record, field) == (offset), #Record "::" #field " offset")
#define WIRE_SIZE(Record, size) \
    static_assert(sizeof(Record) == (size), #Record " size"); \
    static_assert(std::is_trivially_copyable<Record>::value, #Record " must be a byte image"); \
    static_assert(std::is_standard_layout<Record>::value, #Record " must be a byte image")

namespace protocol {

// Reads a record from a payload: bytes past the payload stay zero, bytes past the record are
// ignored. The caller has already applied the command's size rule.
template <typename Record>
Record readRecord(const void* data, size_t size) {
    Record record;
    std::memset(&record, 0, sizeof record);
    if (data != nullptr) {
        std::memcpy(&record, data, size < sizeof record ? size : sizeof record);
    }
    return record;
}

// A record with every byte zero, the starting point of every outgoing record.
template <typename Record>
Record zeroedRecord() {
    Record record;
    std::memset(&record, 0, sizeof record);
    return record;
}

}  // namespace protocol
