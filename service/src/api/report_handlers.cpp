#include <string>
#include <vector>

#include "api/envelope.hpp"
#include "api/handlers.hpp"
#include "api/wire_records.hpp"
#include "db/dashboard_repository.hpp"
#include "domain/ddc_standard.hpp"
#include "domain/school_day.hpp"

namespace kawira::api {

namespace {

constexpr int kCirculationDays = 30;

// One entry per day of the last 30, oldest first, quiet days with zeros.
JsonText daily_circulation(RequestContext& context, domain::Date today) {
    const domain::Date first = today - std::chrono::days(kCirculationDays - 1);
    const auto active = db::circulation_days(context.db, context.school_id(), domain::format_iso_date(first),
                                             domain::format_iso_date(today));
    std::vector<db::CirculationDay> series;
    auto next = active.begin();
    for (domain::Date day = first; day <= today; day += std::chrono::days(1)) {
        const std::string date = domain::format_iso_date(day);
        if (next != active.end() && next->date == date) {
            series.push_back(*next);
            ++next;
        } else {
            series.push_back(db::CirculationDay{date, 0, 0});
        }
    }
    return wire_list(series);
}

// The ten main classes in order, each with its loans.
JsonText loans_by_ddc(RequestContext& context) {
    const auto counts = db::loans_by_main_class(context.db, context.school_id());
    std::vector<ObjectText> series;
    for (const domain::DdcEntry& entry : domain::standard_ddc_classes().first(10)) {
        const auto count = counts.find(std::string(entry.code));
        series.push_back(class_loans_record(entry.code, entry.name, count == counts.end() ? 0 : count->second));
    }
    return array_text(series);
}

}  // namespace

http::HttpResponse dashboard(RequestContext& context) {
    const domain::Date today = domain::school_today(context.db, context.school_id());
    const db::LibraryFigures figures =
        db::library_figures(context.db, context.school_id(), domain::format_iso_date(today));
    return envelope(dashboard_record(figures, daily_circulation(context, today), loans_by_ddc(context)));
}

}  // namespace kawira::api
