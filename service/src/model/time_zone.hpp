#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kawira::domain {

// A zone of the system's IANA zone database (/usr/share/zoneinfo, or TZDIR),
// read from its TZif file: the UTC offsets it had and has. A school's "today"
// is the date of its zone, so one service can serve schools in WIB, WITA and WIT.
class TimeZone {
public:
    // The zone of that name; none for a name the database does not hold.
    static std::optional<TimeZone> named(std::string_view name);

    const std::string& name() const { return name_; }
    std::chrono::seconds offset_at(std::chrono::sys_seconds instant) const;
    std::chrono::sys_days date_at(std::chrono::sys_seconds instant) const;

private:
    struct Rules {
        std::vector<std::int64_t> transitions;  // instants, ascending
        std::vector<std::int32_t> offsets;      // offset from each transition on
        std::int32_t initial_offset = 0;        // before the first transition
    };

    std::string name_;
    std::shared_ptr<const Rules> rules_;
};

// The zone of a school that has none of its own (--time-zone, else Asia/Jakarta).
inline constexpr std::string_view kDefaultTimeZone = "Asia/Jakarta";

}  // namespace kawira::domain
