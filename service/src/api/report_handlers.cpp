/*
 * Builds the dashboard, the period report and its CSV export from figures the domain layer has
 * gathered. Those figures hold only days with activity and classes with loans, so every_day and
 * main_classes first fill the gaps with zeros. The JSON answers and the CSV file go through the
 * same two helpers and therefore show the same rows. report_query reads the period and class for
 * both the report and its export.
 */
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "api/api_error.hpp"
#include "api/envelope.hpp"
#include "api/handlers.hpp"
#include "api/query_readers.hpp"
#include "api/wire_records.hpp"
#include "model/ddc_standard.hpp"
#include "model/report_csv.hpp"
#include "usecases/reports.hpp"

namespace kawira::api {

namespace {

// One entry per day from `first` to `last`, oldest first, quiet days with zeros.
std::vector<domain::CirculationDay> every_day(const std::vector<domain::CirculationDay>& active, domain::Date first,
                                              domain::Date last) {
    std::vector<domain::CirculationDay> series;
    // Walks the calendar and the active days side by side, so `active` must be sorted oldest
    // first, hold a date once and start no earlier than `first`: an entry that is never met would
    // hold back those behind it. From 1 to 3 March with activity on the 2nd only, the result is a
    // zero day, the entry, and a zero day. If `first` is after `last`, the series is empty.
    auto next = active.begin();
    for (domain::Date day = first; day <= last; day += std::chrono::days(1)) {
        const std::string date = domain::format_iso_date(day);
        if (next != active.end() && next->date == date) {
            series.push_back(*next);
            ++next;
        } else {
            series.push_back(domain::CirculationDay{date, 0, 0});
        }
    }
    return series;
}

// The ten main classes in order, each with its loans.
std::vector<domain::ClassLoans> main_classes(const std::map<std::string, std::int64_t>& counts) {
    std::vector<domain::ClassLoans> classes;
    for (const domain::DdcEntry& entry : domain::standard_ddc_classes().first(10)) {
        // The map is keyed by std::string, so the code is copied for the lookup. A class without
        // an entry gets 0, and a key outside the ten classes is left out.
        const auto count = counts.find(std::string(entry.code));
        classes.push_back(domain::ClassLoans{entry.code, entry.name, count == counts.end() ? 0 : count->second});
    }
    return classes;
}

JsonText daily_circulation(const std::vector<domain::CirculationDay>& active, domain::Date first, domain::Date last) {
    return wire_list(every_day(active, first, last));
}

JsonText loans_by_ddc(const std::map<std::string, std::int64_t>& counts) {
    std::vector<ObjectText> series;
    for (const domain::ClassLoans& entry : main_classes(counts)) {
        series.push_back(class_loans_record(entry.main_class, entry.name, entry.loans));
    }
    return array_text(series);
}

// The period and class of a report's query.
domain::ReportQuery report_query(const http::HttpRequest& request) {
    // query_date has already refused a malformed date; it returns text, so the text is parsed once
    // more into a date.
    const auto date_of = [&](const char* name, std::string_view label) {
        return domain::parse_iso_date(query_date(request, name, label));
    };
    domain::ReportQuery query;
    query.period =
        query_choice(request, "period", {"last_30_days", "this_month", "last_month", "this_semester", "range"},
                     "Periode laporan tidak dikenal.");
    // No period means the current month.
    if (query.period.empty()) query.period = "this_month";
    // Both dates are read whatever the period is, so a malformed one is refused even with
    // "this_month".
    query.from = date_of("from", "Tanggal awal");
    query.to = date_of("to", "Tanggal akhir");
    query.class_name = query_text(request, "class_name", "Kelas", 100);
    return query;
}

// Letters, digits, '-' and '_' of `text`, the rest as '_', for a file name.
std::string file_name_part(const std::string& text) {
    std::string safe;
    for (char c : text) {
        // Works byte by byte: "X IPA 1" becomes "X_IPA_1", and a two-byte UTF-8 letter becomes two
        // underscores. Quotes and line breaks are replaced too, which keeps the quoted file name
        // and its header line whole.
        const bool plain =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        safe += plain ? c : '_';
    }
    return safe;
}

}  // namespace

http::HttpResponse dashboard(RequestContext& context) {
    const domain::LibraryReport report = domain::library_report(context.db, context.school_id());
    // The daily series ends today, so days without loans up to and including today appear as
    // zeros.
    return envelope(dashboard_record(report.figures,
                                     daily_circulation(report.active_days, report.first_day, report.today),
                                     loans_by_ddc(report.loans_by_main_class)));
}

http::HttpResponse period_report(RequestContext& context) {
    const domain::PeriodReport report =
        domain::period_report(context.db, context.school_id(), report_query(context.request));
    // The series spans the period as the domain layer resolved it, not the dates sent in the
    // query.
    return envelope(period_report_record(
        report, daily_circulation(report.active_days, report.period.first_day, report.period.last_day),
        loans_by_ddc(report.loans_by_main_class)));
}

// A table of a report as a CSV file: the days or the DDC classes. Only figures, no member's
// name, so it goes out by the same path as the catalogue's export.
http::HttpResponse export_report(RequestContext& context) {
    const std::string table =
        query_choice(context.request, "table", {"days", "classes"}, "Tabel laporan harus days atau classes.");
    // query_choice refuses an unknown table but returns "" for a missing one, which has no default
    // here.
    if (table.empty()) throw ApiError(ErrorKind::unprocessable, "Sebutkan tabel laporan: days atau classes.");
    // The export route opens no operator session, so school_id() is not filled in and the school
    // comes from the query by its code, "" when absent.
    const std::string* code = context.request.query_value("school");
    const domain::ReportExport exported =
        domain::export_period_report(context.db, code != nullptr ? *code : "", report_query(context.request));
    const domain::PeriodReport& report = exported.report;
    http::HttpResponse response;
    response.content_type = "text/csv; charset=utf-8";
    response.body =
        table == "days"
            ? domain::report_days_csv(every_day(report.active_days, report.period.first_day, report.period.last_day))
            : domain::report_classes_csv(main_classes(report.loans_by_main_class));
    // Only a report limited to one class carries the class in its name. School code "S1", class "X
    // IPA 1" and the days of March 2024 give
    // "laporan-harian-S1-X_IPA_1-2024-03-01-2024-03-31.csv".
    const std::string scope = report.class_name.empty() ? "" : "-" + file_name_part(report.class_name);
    response.headers.emplace_back(
        "Content-Disposition",
        "attachment; filename=\"laporan-" + std::string(table == "days" ? "harian" : "kelas-ddc") + "-" +
            file_name_part(exported.school.code) + scope + "-" + domain::format_iso_date(report.period.first_day) +
            "-" + domain::format_iso_date(report.period.last_day) + ".csv\"");
    // Keeps browsers and proxies from storing the file, so a later download shows current figures.
    response.headers.emplace_back("Cache-Control", "no-store");
    return response;
}

}  // namespace kawira::api
