#pragma once
// The "DTBL" file image: signature, record count, then fixed-size records back to back, all
// little-endian. Every record starts with its uint32 key.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace dtbl {

constexpr char kSignature[4] = {'D', 'T', 'B', 'L'};
constexpr size_t kHeaderSize = 8;

// Results of loading a table, as every caller knows them.
enum LoadResult : int {
    kLoaded = 0,
    kUnreadable = -1,    // the file cannot be read
    kBadSignature = -2,  // not a DTBL image (also: too short for its header)
    kDuplicateKey = -3,  // a key occurs a second time; the records before it stay
};

// Offers one record; returns false when the key is already present.
using RecordSink = std::function<bool(uint32_t key, const uint8_t* record)>;

// Walks the records of an image. Records that would extend past the end are not offered; each
// problem is logged with `name`. Never reads outside [data, data + size).
int parseImage(const uint8_t* data, size_t size, size_t recordSize, const std::string& name,
               const RecordSink& sink);

uint32_t readUint32(const uint8_t* bytes);
void writeUint32(uint8_t* bytes, uint32_t value);

}  // namespace dtbl
