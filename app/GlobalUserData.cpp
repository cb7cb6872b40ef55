/*
 * Converts a nick name into the fixed-size buffer, zeroing it first so that nothing of a longer,
 * earlier name remains.
 */
#include "app/GlobalUserData.h"

void GlobalUserData::setNickNameFromGBK(const char* gbk, size_t size) {
    std::memset(szNickName, 0, sizeof szNickName);
    GBKToUTF8(gbk, size, szNickName, sizeof szNickName);
    // Keeps the field a valid C string even if the conversion fills it completely.
    szNickName[sizeof szNickName - 1] = '\0';
}
