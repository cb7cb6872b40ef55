/*
 * Formats the current local time in one of two layouts. The tm structure counts years from 1900
 * and months from 0, hence the additions: 124 and 0 print as 2024 and 01.
 */
#include "app/SysTime.h"

#include <cstdio>
#include <ctime>

std::string getCurSysTimeOfFormat(int withTime) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    if (withTime != 0) {
        std::snprintf(text, sizeof text, "%d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900,
                      local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    } else {
        std::snprintf(text, sizeof text, "%d/%02d/%02d", local.tm_year + 1900, local.tm_mon + 1,
                      local.tm_mday);
    }
    return text;
}
