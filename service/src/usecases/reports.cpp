#include "usecases/reports.hpp"

#include <chrono>

#include "repositories/dashboard_repository.hpp"
#include "usecases/school_day.hpp"

namespace kawira::domain {
namespace {

constexpr int kCirculationDays = 30;

}  // namespace

LibraryReport library_report(SQLite::Database& db, std::int64_t school_id) {
    LibraryReport report;
    report.today = school_today(db, school_id);
    report.first_day = report.today - std::chrono::days(kCirculationDays - 1);
    report.figures = db::library_figures(db, school_id, format_iso_date(report.today));
    report.active_days =
        db::circulation_days(db, school_id, format_iso_date(report.first_day), format_iso_date(report.today));
    report.loans_by_main_class = db::loans_by_main_class(db, school_id);
    return report;
}

}  // namespace kawira::domain
