#include <map>
#include <optional>
#include <string>
#include <vector>

#include "api/envelope.hpp"
#include "api/handlers.hpp"
#include "api/query_readers.hpp"
#include "api/wire_records.hpp"
#include "model/ddc_standard.hpp"
#include "usecases/reports.hpp"

namespace kawira::api {

namespace {

// One entry per day from `first` to `last`, oldest first, quiet days with zeros.
JsonText daily_circulation(const std::vector<domain::CirculationDay>& active, domain::Date first, domain::Date last) {
    std::vector<domain::CirculationDay> series;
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
    return wire_list(series);
}

// The ten main classes in order, each with its loans.
JsonText loans_by_ddc(const std::map<std::string, std::int64_t>& counts) {
    std::vector<ObjectText> series;
    for (const domain::DdcEntry& entry : domain::standard_ddc_classes().first(10)) {
        const auto count = counts.find(std::string(entry.code));
        series.push_back(class_loans_record(entry.code, entry.name, count == counts.end() ? 0 : count->second));
    }
    return array_text(series);
}

}  // namespace

http::HttpResponse dashboard(RequestContext& context) {
    const domain::LibraryReport report = domain::library_report(context.db, context.school_id());
    return envelope(dashboard_record(report.figures,
                                     daily_circulation(report.active_days, report.first_day, report.today),
                                     loans_by_ddc(report.loans_by_main_class)));
}

http::HttpResponse period_report(RequestContext& context) {
    const auto date_of = [&](const char* name, std::string_view label) {
        return domain::parse_iso_date(query_date(context.request, name, label));
    };
    domain::ReportQuery query;
    query.period =
        query_choice(context.request, "period", {"last_30_days", "this_month", "last_month", "this_semester", "range"},
                     "Periode laporan tidak dikenal.");
    if (query.period.empty()) query.period = "this_month";
    query.from = date_of("from", "Tanggal awal");
    query.to = date_of("to", "Tanggal akhir");
    query.class_name = query_text(context.request, "class_name", "Kelas", 100);
    const domain::PeriodReport report = domain::period_report(context.db, context.school_id(), query);
    return envelope(period_report_record(
        report, daily_circulation(report.active_days, report.period.first_day, report.period.last_day),
        loans_by_ddc(report.loans_by_main_class)));
}

}  // namespace kawira::api
