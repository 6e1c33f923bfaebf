#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/calendar.hpp"

namespace kawira::domain {

// Days the school is shut (a holiday, a term break), one day or a range of
// them, under the name the school knows it by ("Libur Idul Fitri").
struct ClosedDays {
    std::int64_t id = 0;
    std::string name;
    Date first;
    Date last;  // the same as `first` for a single day
};

// The school's open and closed days, as loans are dated and fined by them.
class SchoolCalendar {
public:
    SchoolCalendar() = default;
    explicit SchoolCalendar(const std::vector<ClosedDays>& closures);

    bool is_closed(Date day) const;
    // `day` itself when the school is open then, else the first open day after it.
    Date next_open_day(Date day) const;
    // The open days after `after`, up to and including `until`; 0 when `until` is not later.
    std::int64_t open_days_after(Date after, Date until) const;

private:
    std::vector<std::pair<Date, Date>> spans_;  // closed spans, in order, merged where they touch
};

// A loan's due date: its loan days on from the loan date, moved to the next
// open day when that falls on a closed one, so nobody has to bring a book
// back on a day the library is shut.
Date due_date_for(Date loan_date, std::int64_t loan_days, const SchoolCalendar& calendar);

// The days a loan is late on `until`, as the fine counts them: the open days
// after its due date. A due date that has become a closed day since the loan
// was made counts from the next open day, so a book brought back on the first
// day the school opens again is not late.
std::int64_t days_late(Date due_date, Date until, const SchoolCalendar& calendar);

// The most days one closure may hold.
inline constexpr std::int64_t kLongestClosure = 366;

// What is wrong with `entry` as the operator filled it in: no name, an end
// before the start, or more days than kLongestClosure. None when it can be kept.
std::optional<std::string> closed_days_fault(const ClosedDays& entry);

// Why `entry` cannot be kept beside the school's other closures: days one of
// `others` (any but `entry`'s own id) already holds. None when they are free.
std::optional<std::string> closed_days_overlap(const ClosedDays& entry, const std::vector<ClosedDays>& others);

// The closures that still hold a day on or after `today`, in order: what a
// due date given today can fall on.
std::vector<ClosedDays> closures_from(const std::vector<ClosedDays>& closures, Date today);

}  // namespace kawira::domain
