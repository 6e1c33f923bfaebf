// The school's closed days as the loan rules apply them: due dates, the days
// a fine counts and the closures an operator may keep. No database.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "model/closed_days.hpp"
#include "model/library_settings.hpp"

namespace kawira {
namespace {

using domain::ClosedDays;

// The parse result is dereferenced directly, so the text must be a valid ISO date; every caller
// here passes a literal written as year-month-day.
domain::Date date(const char* text) {
    return *domain::parse_iso_date(text);
}

// Both ends are closed days themselves, so a single day has first equal to last. The order of the
// two is not checked here, which lets the entry tests build a range that ends before it starts. An
// id of 0 stands for an entry that matches none of the kept closures.
ClosedDays closure(const char* name, const char* first, const char* last, std::int64_t id = 0) {
    return ClosedDays{id, name, date(first), date(last)};
}

// Two weeks of Idul Fitri, from Saturday 29 March to Friday 11 April 2025.
const ClosedDays kLebaran = closure("Libur Idul Fitri", "2025-03-29", "2025-04-11", 1);
// The Friday right before kLebaran starts. Together the two leave no open day from 28 March to 11
// April, although they are separate entries.
const ClosedDays kNyepi = closure("Hari Raya Nyepi", "2025-03-28", "2025-03-28", 2);
const ClosedDays kMay = closure("Hari Buruh", "2025-05-01", "2025-05-01", 3);

struct DueDateCase {
    const char* name;
    const char* loan_date;
    std::int64_t loan_days;
    // Handed to the calendar in the order written, so a case can also test closures that are not
    // sorted by date.
    std::vector<ClosedDays> closures;
    const char* due_date;
};

void PrintTo(const DueDateCase& c, std::ostream* os) {
    *os << c.name;
}

class DueDateTest : public ::testing::TestWithParam<DueDateCase> {};

// The loan days are added as plain calendar days, closed ones included, and only a result that
// lands on a closed day moves on. For a loan of 24 March for 7 days the sum is 31 March, inside
// kLebaran, so the due date becomes 12 April.
TEST_P(DueDateTest, FallsOnTheFirstOpenDayFromTheLoanDays) {
    const DueDateCase& c = GetParam();
    EXPECT_EQ(domain::format_iso_date(
                  domain::due_date_for(date(c.loan_date), c.loan_days, domain::SchoolCalendar(c.closures))),
              c.due_date);
}

// The edges matter most here. 21 March plus 7 is 28 March, which stays with kLebaran alone. With
// kNyepi added, that day is closed and the next is the start of kLebaran, so the search must go on
// through both closures to 12 April. The last case gives the same pair in reverse and expects the
// same date.
INSTANTIATE_TEST_SUITE_P(
    Closures, DueDateTest,
    ::testing::Values(DueDateCase{"no_closures", "2025-03-24", 7, {}, "2025-03-31"},
                      DueDateCase{"inside_two_weeks", "2025-03-24", 7, {kLebaran}, "2025-04-12"},
                      DueDateCase{"on_the_first_closed_day", "2025-03-22", 7, {kLebaran}, "2025-04-12"},
                      DueDateCase{"on_the_last_closed_day", "2025-04-04", 7, {kLebaran}, "2025-04-12"},
                      DueDateCase{"the_day_before_the_closure", "2025-03-21", 7, {kLebaran}, "2025-03-28"},
                      DueDateCase{"the_day_after_the_closure", "2025-04-05", 7, {kLebaran}, "2025-04-12"},
                      DueDateCase{"a_single_closed_day", "2025-04-24", 7, {kMay}, "2025-05-02"},
                      DueDateCase{
                          "a_closed_day_followed_by_a_closure", "2025-03-21", 7, {kNyepi, kLebaran}, "2025-04-12"},
                      DueDateCase{"a_closure_long_before", "2025-05-05", 14, {kLebaran}, "2025-05-19"},
                      DueDateCase{"lent_during_the_closure", "2025-04-01", 3, {kLebaran}, "2025-04-12"},
                      DueDateCase{"stored_out_of_order", "2025-03-21", 7, {kLebaran, kNyepi}, "2025-04-12"}));

struct LateCase {
    const char* name;
    const char* due_date;
    const char* returned;
    std::vector<ClosedDays> closures;  // as they stand on the return day
    std::int64_t grace_period_days;
    // Open days after the due date, before any grace is taken off.
    std::int64_t days_late;
    std::int64_t fine;  // at Rp 1.000 a day
};

void PrintTo(const LateCase& c, std::ostream* os) {
    *os << c.name;
}

class LateReturnTest : public ::testing::TestWithParam<LateCase> {};

// The day count and the fine are checked apart because the grace period changes only the fine.
// Returned on 16 April against a due date of 28 March, a book is 5 open days late, 12 to 16 April;
// a grace of 2 leaves 3 days to pay, so Rp 3.000.
TEST_P(LateReturnTest, CountsOnlyTheOpenDaysAfterTheDueDate) {
    const LateCase& c = GetParam();
    domain::LibrarySettings rules;
    rules.fine_per_day = 1000;
    rules.grace_period_days = c.grace_period_days;
    const std::int64_t late = domain::days_late(date(c.due_date), date(c.returned), domain::SchoolCalendar(c.closures));
    EXPECT_EQ(late, c.days_late);
    EXPECT_EQ(domain::late_fine(late, rules), c.fine);
}

// Weekends count as open unless a closure covers them: the 3 late days up to 14 April are a
// Saturday, a Sunday and a Monday. Across all three closures, 27 March to 2 May is 36 days, less
// 1, 14 and 1 closed ones, which leaves 20.
INSTANTIATE_TEST_SUITE_P(
    Closures, LateReturnTest,
    ::testing::Values(
        LateCase{"early", "2025-03-28", "2025-03-25", {kLebaran}, 0, 0, 0},
        LateCase{"on_the_due_date", "2025-03-28", "2025-03-28", {kLebaran}, 0, 0, 0},
        LateCase{"two_weeks_late_without_closures", "2025-03-28", "2025-04-14", {}, 0, 17, 17000},
        LateCase{"across_two_closed_weeks", "2025-03-28", "2025-04-14", {kLebaran}, 0, 3, 3000},
        LateCase{"the_first_open_day_after_the_closure", "2025-03-28", "2025-04-12", {kLebaran}, 0, 1, 1000},
        LateCase{"across_the_closure_within_the_grace", "2025-03-28", "2025-04-13", {kLebaran}, 2, 2, 0},
        LateCase{"across_the_closure_past_the_grace", "2025-03-28", "2025-04-16", {kLebaran}, 2, 5, 3000},
        LateCase{"during_the_closure", "2025-03-27", "2025-04-05", {kLebaran}, 0, 1, 1000},
        LateCase{"across_two_closures", "2025-03-27", "2025-05-02", {kNyepi, kLebaran, kMay}, 0, 20, 20000},
        // Due dates the closures took over after the loan was made: the day
        // the school opens again is the first day a return can be late.
        LateCase{"due_in_a_closure_added_later", "2025-04-01", "2025-04-12", {kLebaran}, 0, 0, 0},
        LateCase{"due_in_a_closure_added_later_back_late", "2025-04-01", "2025-04-15", {kLebaran}, 0, 3, 3000},
        LateCase{"due_on_a_closed_day_added_later", "2025-05-01", "2025-05-02", {kMay}, 0, 0, 0},
        // A due date that a closure since removed had moved stays as it was given.
        LateCase{"due_after_a_removed_closure", "2025-04-12", "2025-04-14", {}, 0, 2, 2000}));

// Fault concerns the entry by itself and overlap concerns it against the closures already kept. An
// entry that passes a check has nullopt there.
struct EntryCase {
    const char* name;
    ClosedDays entry;
    std::optional<std::string> fault;
    std::optional<std::string> overlap;
};

void PrintTo(const EntryCase& c, std::ostream* os) {
    *os << c.name;
}

class ClosureEntryTest : public ::testing::TestWithParam<EntryCase> {};

// Both checks run on every entry, whatever the other one finds, so the faulty entries also need
// dates clear of the two kept closures to expect no overlap.
TEST_P(ClosureEntryTest, NeedsANameAnOrderedRangeAndFreeDays) {
    const EntryCase& c = GetParam();
    const std::vector<ClosedDays> kept{kNyepi, kLebaran};
    EXPECT_EQ(domain::closed_days_fault(c.entry), c.fault);
    EXPECT_EQ(domain::closed_days_overlap(c.entry, kept), c.overlap);
}

// The limit of 366 days lets a whole leap year through, and a name made only of blanks counts as
// missing. Ranges share a day when one ends on the day the other starts, as 25 to 28 March does
// with kNyepi, while 12 April merely follows kLebaran. The last case carries id 1, the id of
// kLebaran, so it is not held to overlap with its own stored dates.
INSTANTIATE_TEST_SUITE_P(
    Entries, ClosureEntryTest,
    ::testing::Values(
        EntryCase{"a_free_single_day", closure("Hari Buruh", "2025-05-01", "2025-05-01"), std::nullopt, std::nullopt},
        EntryCase{"a_free_range", closure("Libur Semester", "2025-06-23", "2025-07-11"), std::nullopt, std::nullopt},
        EntryCase{"right_after_a_closure", closure("Cuti Bersama", "2025-04-12", "2025-04-12"), std::nullopt,
                  std::nullopt},
        EntryCase{"no_name", closure("  ", "2025-05-01", "2025-05-01"), "Nama hari libur wajib diisi.", std::nullopt},
        EntryCase{"end_before_start", closure("Libur", "2025-05-02", "2025-05-01"),
                  "Tanggal selesai (2025-05-01) tidak boleh sebelum tanggal mulai (2025-05-02).", std::nullopt},
        EntryCase{"a_whole_leap_year", closure("Renovasi Gedung", "2028-01-01", "2028-12-31"), std::nullopt,
                  std::nullopt},
        EntryCase{"a_mistyped_year", closure("Libur Semester", "2025-06-23", "2052-07-11"),
                  "Hari libur paling lama 366 hari; periksa tahun pada tanggal mulai dan selesai.", std::nullopt},
        EntryCase{"inside_a_closure", closure("Cuti Bersama", "2025-04-07", "2025-04-07"), std::nullopt,
                  "Tanggal 2025-04-07 s.d. 2025-04-07 bertumpang tindih dengan \"Libur Idul Fitri\" "
                  "(2025-03-29 s.d. 2025-04-11)."},
        EntryCase{"over_a_single_day", closure("Libur Panjang", "2025-03-25", "2025-03-28"), std::nullopt,
                  "Tanggal 2025-03-25 s.d. 2025-03-28 bertumpang tindih dengan \"Hari Raya Nyepi\" "
                  "(2025-03-28 s.d. 2025-03-28)."},
        EntryCase{"a_closure_edited_in_place", closure("Libur Idul Fitri", "2025-03-31", "2025-04-11", 1), std::nullopt,
                  std::nullopt}));

// Today is the last day of kLebaran, which therefore still counts, while kNyepi is over and drops
// out. The input starts with kMay, so getting kLebaran first shows that the result is sorted by
// date.
TEST(ClosuresAhead, AreThoseThatStillHoldADayFromTodayInOrder) {
    const std::vector<ClosedDays> ahead = domain::closures_from({kMay, kNyepi, kLebaran}, date("2025-04-11"));
    // Stops the test on a wrong size, since the next lines index into the list.
    ASSERT_EQ(ahead.size(), 2U);
    EXPECT_EQ(ahead[0].name, kLebaran.name);
    EXPECT_EQ(ahead[1].name, kMay.name);
}

}  // namespace
}  // namespace kawira
