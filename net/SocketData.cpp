/*
 * Builds chunks that own a fixed-size copy of their bytes, so the source buffer can be reused at
 * once.
 */
#include "net/SocketData.h"

#include <algorithm>
#include <cstring>

namespace net {

SocketData* SocketData::createWithNoAutoRelease(const uint8_t* bytes, size_t size) {
    auto* chunk = new SocketData();
    size_t kept = std::min(size, kReadChunkSize);
    if (kept > 0) std::memcpy(chunk->bytes_.data(), bytes, kept);
    chunk->length_ = static_cast<int>(kept);
    return chunk;
}

}  // namespace net
