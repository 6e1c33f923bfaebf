/*
 * Works out due dates and lateness from the days a school is closed, and checks new closures
 * before they are kept. SchoolCalendar turns the closures into sorted spans with at least one open
 * day between them, and its queries rely on that. due_date_for and days_late both use
 * next_open_day, so a closed due date moves the same way in each.
 */
#include "model/closed_days.hpp"

#include <algorithm>

#include "text/text.hpp"

namespace kawira::domain {

SchoolCalendar::SchoolCalendar(const std::vector<ClosedDays>& closures) {
    for (const ClosedDays& closure : closures) spans_.emplace_back(closure.first, closure.last);
    std::sort(spans_.begin(), spans_.end());
    // Merged spans let a day skip a whole chain of back-to-back closures at once.
    std::vector<std::pair<Date, Date>> merged;
    for (const auto& span : spans_) {
        // The extra day joins closures that merely touch: 1-3 and 4-6 become 1-6.
        if (!merged.empty() && span.first <= merged.back().second + std::chrono::days(1)) {
            // The larger end is kept because a span may lie inside the one before it: 1-10
            // followed by 2-3 must still end on 10.
            merged.back().second = std::max(merged.back().second, span.second);
        } else {
            merged.push_back(span);
        }
    }
    spans_ = std::move(merged);
}

bool SchoolCalendar::is_closed(Date day) const {
    return std::any_of(spans_.begin(), spans_.end(),
                       [&](const auto& span) { return span.first <= day && day <= span.second; });
}

Date SchoolCalendar::next_open_day(Date day) const {
    for (const auto& span : spans_) {
        // The day after a merged span is open, so one step is enough.
        if (span.first <= day && day <= span.second) return span.second + std::chrono::days(1);
    }
    return day;
}

std::int64_t SchoolCalendar::open_days_after(Date after, Date until) const {
    if (until <= after) return 0;
    // Counts all days first, then takes off the closed ones within the range. After the 1st until
    // the 10th is 9 days; a closure from the 4th to the 6th leaves 6. Merged spans share no day,
    // so none is taken off twice.
    std::int64_t open = days_between(after, until);
    const Date from = after + std::chrono::days(1);
    for (const auto& span : spans_) {
        const Date first = std::max(span.first, from);
        const Date last = std::min(span.second, until);
        if (first <= last) open -= days_between(first, last) + 1;
    }
    return open;
}

// Loan days are calendar days, closed ones included; only the final day is moved.
Date due_date_for(Date loan_date, std::int64_t loan_days, const SchoolCalendar& calendar) {
    return calendar.next_open_day(loan_date + std::chrono::days(loan_days));
}

std::int64_t days_late(Date due_date, Date until, const SchoolCalendar& calendar) {
    // With the 4th to the 6th closed, a loan due on the 5th counts from the 7th: returned on the
    // 7th it is 0 days late, on the 9th it is 2.
    return calendar.open_days_after(calendar.next_open_day(due_date), until);
}

std::optional<std::string> closed_days_fault(const ClosedDays& entry) {
    if (trim(entry.name).empty()) return "Nama hari libur wajib diisi.";
    if (entry.last < entry.first) {
        return "Tanggal selesai (" + format_iso_date(entry.last) + ") tidak boleh sebelum tanggal mulai (" +
               format_iso_date(entry.first) + ").";
    }
    // No school closes for longer; a longer range is a mistyped year, and it would push
    // every due date given meanwhile past it.
    if (days_between(entry.first, entry.last) >= kLongestClosure) {
        return "Hari libur paling lama " + std::to_string(kLongestClosure) +
               " hari; periksa tahun pada tanggal mulai dan selesai.";
    }
    return std::nullopt;
}

std::optional<std::string> closed_days_overlap(const ClosedDays& entry, const std::vector<ClosedDays>& others) {
    for (const ClosedDays& other : others) {
        // An entry being edited may overlap its own stored self. Id 0 marks one without an id yet,
        // which is compared with all the others.
        if (other.id == entry.id && entry.id != 0) continue;
        if (other.first <= entry.last && entry.first <= other.last) {
            return "Tanggal " + format_iso_date(entry.first) + " s.d. " + format_iso_date(entry.last) +
                   " bertumpang tindih dengan \"" + other.name + "\" (" + format_iso_date(other.first) + " s.d. " +
                   format_iso_date(other.last) + ").";
        }
    }
    return std::nullopt;
}

std::vector<ClosedDays> closures_from(const std::vector<ClosedDays>& closures, Date today) {
    std::vector<ClosedDays> ahead;
    // Testing the last day keeps a closure that began earlier and is still running.
    std::copy_if(closures.begin(), closures.end(), std::back_inserter(ahead),
                 [&](const ClosedDays& closure) { return closure.last >= today; });
    std::sort(ahead.begin(), ahead.end(), [](const ClosedDays& a, const ClosedDays& b) { return a.first < b.first; });
    return ahead;
}

}  // namespace kawira::domain
