/*
 * Checks how report_period turns a period's name and a given day into a first and a last day, both
 * part of the period. The day is passed in as an argument, so the results do not depend on when
 * the tests run. One table covers the named periods, a single test covers an explicit range, and a
 * second table covers input that must be refused with a DomainError. Dates are written as ISO text
 * and go through on() before they reach the function.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "model/domain_error.hpp"
#include "model/report_period.hpp"

namespace kawira::domain {
namespace {

// Dereferences the parsed date unchecked, so the tables may only hold valid dates.
Date on(const char* text) {
    return *parse_iso_date(text);
}

struct PeriodCase {
    const char* kind;
    const char* today;
    const char* first;
    const char* last;
};

class ReportPeriodOf : public ::testing::TestWithParam<PeriodCase> {};

TEST_P(ReportPeriodOf, CoversTheNamedDays) {
    const PeriodCase& c = GetParam();
    const ReportPeriod period = report_period(c.kind, std::nullopt, std::nullopt, on(c.today));
    // Compared as text, so a failure prints readable dates.
    EXPECT_EQ(format_iso_date(period.first_day), c.first);
    EXPECT_EQ(format_iso_date(period.last_day), c.last);
}

// The thirty days include today: 27 from 5 to 31 December and 3 in January. The month and semester
// periods run to their calendar end even when that lies after today, and semesters change on 1
// July. Last month seen from 31 March is the whole of February.
INSTANTIATE_TEST_SUITE_P(Periods, ReportPeriodOf,
                         ::testing::Values(PeriodCase{"last_30_days", "2027-01-03", "2026-12-05", "2027-01-03"},
                                           PeriodCase{"this_month", "2026-02-14", "2026-02-01", "2026-02-28"},
                                           PeriodCase{"this_month", "2028-02-01", "2028-02-01", "2028-02-29"},
                                           PeriodCase{"last_month", "2026-03-31", "2026-02-01", "2026-02-28"},
                                           PeriodCase{"last_month", "2027-01-03", "2026-12-01", "2026-12-31"},
                                           PeriodCase{"this_semester", "2027-01-03", "2027-01-01", "2027-06-30"},
                                           PeriodCase{"this_semester", "2026-06-30", "2026-01-01", "2026-06-30"},
                                           PeriodCase{"this_semester", "2026-07-01", "2026-07-01", "2026-12-31"},
                                           PeriodCase{"this_semester", "2026-12-31", "2026-07-01", "2026-12-31"}));

TEST(ReportPeriod, RangeRunsFromItsFirstToItsLastDay) {
    // A range of one day is valid, and the later today does not stretch it.
    const ReportPeriod period = report_period("range", on("2026-08-17"), on("2026-08-17"), on("2027-01-03"));
    EXPECT_EQ(format_iso_date(period.first_day), "2026-08-17");
    EXPECT_EQ(format_iso_date(period.last_day), "2026-08-17");
}

struct RefusedCase {
    const char* kind;
    std::optional<const char*> from;
    std::optional<const char*> to;
    const char* message;
};

class RefusedPeriod : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedPeriod, SaysWhy) {
    const RefusedCase& c = GetParam();
    const auto date = [](std::optional<const char*> text) { return text ? std::optional(on(*text)) : std::nullopt; };
    // Caught by hand because both the kind and the message are checked. FAIL covers the case where
    // nothing is thrown.
    try {
        report_period(c.kind, date(c.from), date(c.to), on("2027-01-03"));
        FAIL() << "accepted";
    } catch (const DomainError& error) {
        EXPECT_EQ(error.kind(), DomainErrorKind::invalid_input);
        EXPECT_EQ(std::string(error.what()), c.message);
    }
}

// The third range spans 731 days, as 2024 is a leap year, and so exceeds the limit of 550.
INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusedPeriod,
    ::testing::Values(RefusedCase{"range", std::nullopt, "2026-08-01", "Isi tanggal awal dan tanggal akhir."},
                      RefusedCase{"range", "2026-08-02", "2026-08-01",
                                  "Tanggal akhir tidak boleh sebelum tanggal awal."},
                      RefusedCase{"range", "2024-01-01", "2026-01-01", "Rentang laporan paling lama 550 hari."},
                      RefusedCase{"this_year", std::nullopt, std::nullopt, "Periode laporan tidak dikenal."}));

}  // namespace
}  // namespace kawira::domain
