#pragma once
// Times in record answers ("2024-06-01", "12:34:56", "2024-06-01 12:34"), written in a fixed
// offset from UTC or in the machine's local time.
#include <cstdint>
#include <optional>
#include <string>

namespace server::web {

class RecordTime {
public:
    explicit RecordTime(std::optional<int> utcOffsetMinutes) : offsetMinutes_(utcOffsetMinutes) {}

    std::string date(int64_t epochSeconds) const;
    std::string time(int64_t epochSeconds) const;
    std::string dateTime(int64_t epochSeconds) const;

private:
    std::string format(int64_t epochSeconds, const char* pattern) const;

    std::optional<int> offsetMinutes_;
};

}  // namespace server::web
