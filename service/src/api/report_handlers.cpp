#include <string>
#include <vector>

#include "api/envelope.hpp"
#include "api/handlers.hpp"
#include "api/wire_records.hpp"
#include "model/ddc_standard.hpp"
#include "usecases/reports.hpp"

namespace kawira::api {

namespace {

// One entry per day of the last 30, oldest first, quiet days with zeros.
JsonText daily_circulation(const domain::LibraryReport& report) {
    const auto& active = report.active_days;
    std::vector<domain::CirculationDay> series;
    auto next = active.begin();
    for (domain::Date day = report.first_day; day <= report.today; day += std::chrono::days(1)) {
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
JsonText loans_by_ddc(const domain::LibraryReport& report) {
    const auto& counts = report.loans_by_main_class;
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
    return envelope(dashboard_record(report.figures, daily_circulation(report), loans_by_ddc(report)));
}

}  // namespace kawira::api
