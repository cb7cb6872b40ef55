/*
 * Checks a DTBL image and hands its records in file order to a sink, which stores them and refuses
 * repeated keys. The byte helpers work by shifts, so the result does not depend on the host's byte
 * order or on alignment.
 */
#include "app/DataTableFile.h"

#include <cstring>

#include "engine/core/Log.h"

namespace dtbl {

uint32_t readUint32(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

void writeUint32(uint8_t* bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

int parseImage(const uint8_t* data, size_t size, size_t recordSize, const std::string& name,
               const RecordSink& sink) {
    // The size test stands before memcmp so that a buffer shorter than the header is never read.
    if (data == nullptr || size < kHeaderSize || std::memcmp(data, kSignature, sizeof kSignature) != 0) {
        ENGINE_LOG_WARN("DataTable %s: not a DTBL file (%zu bytes)", name.c_str(), size);
        return kBadSignature;
    }
    // The key takes four bytes of each record, and a size of 0 would divide by zero below.
    if (recordSize < 4) return kBadSignature;
    const uint32_t announced = readUint32(data + 4);
    // Counts whole records: with 12-byte records a 40-byte image has 32 bytes after the header, so
    // 2 fit and the last 8 are ignored.
    const size_t available = (size - kHeaderSize) / recordSize;
    if (announced > available) {
        ENGINE_LOG_WARN("DataTable %s: %u records announced, %zu present", name.c_str(), announced,
                        available);
    }
    // A truncated image still delivers the records it holds and returns kLoaded; the shortfall
    // shows up in the log alone.
    const size_t count = announced < available ? announced : available;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* record = data + kHeaderSize + i * recordSize;
        const uint32_t key = readUint32(record);
        if (!sink(key, record)) {
            ENGINE_LOG_WARN("DataTable %s: key %u occurs twice (record %zu)", name.c_str(), key, i);
            return kDuplicateKey;
        }
    }
    return kLoaded;
}

}  // namespace dtbl
