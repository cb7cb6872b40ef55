/*
 * Formats epoch seconds for the record answers; the three public methods differ only in the
 * pattern they hand to format.
 */
#include "server/web/RecordTime.h"

#include <ctime>

namespace server::web {

std::string RecordTime::format(int64_t epochSeconds, const char* pattern) const {
    std::tm parts{};
    bool ok = false;
    if (offsetMinutes_) {
        // Shifting the moment first lets the UTC conversion yield the offset's wall clock: with
        // 480 minutes, epoch 0 becomes 28800 and prints as 08:00:00.
        std::time_t shifted = static_cast<std::time_t>(epochSeconds + int64_t{*offsetMinutes_} * 60);
        ok = gmtime_r(&shifted, &parts) != nullptr;
    } else {
        std::time_t plain = static_cast<std::time_t>(epochSeconds);
        ok = localtime_r(&plain, &parts) != nullptr;
    }
    if (!ok) {
        // A time that cannot be converted becomes an empty string.
        return {};
    }
    char text[32];
    size_t length = std::strftime(text, sizeof text, pattern, &parts);
    return std::string(text, length);
}

std::string RecordTime::date(int64_t epochSeconds) const { return format(epochSeconds, "%Y-%m-%d"); }

std::string RecordTime::time(int64_t epochSeconds) const { return format(epochSeconds, "%H:%M:%S"); }

std::string RecordTime::dateTime(int64_t epochSeconds) const { return format(epochSeconds, "%Y-%m-%d %H:%M"); }

}  // namespace server::web
