/*
 * Gathers circulation figures for the dashboard, for a chosen period and for export. Each report
 * takes the school's today once and passes it on, so its parts agree on the date even when
 * midnight falls between the queries. The export resolves the school first, then builds on the
 * period report.
 */
#include "usecases/reports.hpp"

#include <chrono>

#include "model/domain_error.hpp"
#include "repositories/account_repository.hpp"
#include "repositories/dashboard_repository.hpp"
#include "repositories/report_repository.hpp"
#include "usecases/school_day.hpp"

namespace kawira::domain {
namespace {

constexpr int kCirculationDays = 30;

}  // namespace

LibraryReport library_report(SQLite::Database& db, std::int64_t school_id) {
    LibraryReport report;
    report.today = school_today(db, school_id);
    // Both ends count, hence one day less: with today 30 June, going back 29 days gives 1 June, 30
    // days in all.
    report.first_day = report.today - std::chrono::days(kCirculationDays - 1);
    report.figures = db::library_figures(db, school_id, format_iso_date(report.today));
    report.active_days =
        db::circulation_days(db, school_id, format_iso_date(report.first_day), format_iso_date(report.today));
    report.loans_by_main_class = db::loans_by_main_class(db, school_id);
    return report;
}

PeriodReport period_report(SQLite::Database& db, std::int64_t school_id, const ReportQuery& query) {
    const Date today = school_today(db, school_id);
    PeriodReport report;
    report.period = report_period(query.period, query.from, query.to, today);
    report.class_name = query.class_name;
    const db::ReportScope scope{school_id, format_iso_date(report.period.first_day),
                                format_iso_date(report.period.last_day), query.class_name};
    // Today goes in beside the scope because overdue is judged on the present day, not on the
    // period's last day.
    report.figures = db::period_figures(db, scope, format_iso_date(today));
    report.active_days = db::period_days(db, scope);
    report.loans_by_main_class = db::period_loans_by_main_class(db, scope);
    return report;
}

ReportExport export_period_report(SQLite::Database& db, const std::string& school_code, const ReportQuery& query) {
    std::optional<School> school = school_code.empty() ? db::sole_school(db) : db::find_school_by_code(db, school_code);
    if (!school && !school_code.empty()) {
        throw DomainError(DomainErrorKind::not_found, "Sekolah dengan kode tersebut tidak terdaftar.");
    }
    // Reached only when no code was given and no sole school was found; an unknown code was
    // refused above as not found.
    if (!school) {
        throw DomainError(DomainErrorKind::invalid_input,
                          "Sebutkan kode sekolah pada parameter school untuk mengekspor laporan.");
    }
    PeriodReport report = period_report(db, school->id, query);
    // The school is moved from here, so its id has to be read for the report first.
    return ReportExport{std::move(*school), std::move(report)};
}

}  // namespace kawira::domain
